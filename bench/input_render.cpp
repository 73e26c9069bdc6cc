// Per-frame costs of input and rendering state: a frame with a finger
// dragging, visibility tests of many renderers, the main-camera lookup and a
// random one-shot. Reports the heap allocations of the steady part, which
// must be zero.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/render/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RandomSound.h"

#include "tests/support/CountingAllocator.h"

namespace {

using namespace engine;

// A finger held down and moved a pixel every frame, for ever.
class DragSource final : public InputSource {
public:
    // Every poll sends a move, frame 1 included, where the down at (100, 100) is followed in the
    // same batch by a move to (101, 300). The down must be pushed first, since it starts the touch
    // that the moves continue. The modulo keeps x between 100 and 599: frame 499 gives 599 and
    // frame 500 gives 100 again, so one frame in 500 carries a long jump back instead of a
    // one-pixel step.
    void Poll(const InputPoll& poll, std::vector<InputEvent>& out) override {
        if (poll.frame == 1) out.push_back(InputEvent::TouchDown(0, {100, 100}));
        const float x = 100.0f + static_cast<float>(poll.frame % 500);
        out.push_back(InputEvent::TouchMove(0, {x, 300}));
    }
};

void BM_InputFrameWithDrag(benchmark::State& state) {
    World world;
    world.Service<InputSystem>().UseSource<DragSource>();
    // Made once outside the loop, so the timed part passes the handle and not the name.
    const VirtualButton fire = Input::Button("Fire1");
    // Ten frames run before the count starts, which leaves the touch-down and first-use
    // allocations out of the steady figure.
    world.StepFrames(10);
    const long long before = counting::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        world.Step();
        // The results are not used otherwise; DoNotOptimize keeps the compiler from dropping the
        // reads.
        benchmark::DoNotOptimize(Input::GetButton(fire));
        benchmark::DoNotOptimize(Input::GetTouch(0).deltaPosition);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(counting::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_InputFrameWithDrag);

void BM_IsVisible(benchmark::State& state) {
    World world;
    GameObject& camGo = GameObject::Create("Camera");
    camGo.SetTag("MainCamera");
    camGo.AddComponent<Camera>();
    std::vector<MeshRenderer*> renderers;
    // The fixed seed places the 256 renderers at the same points on every run, so runs test the
    // same scene. Braced initialisers evaluate left to right, so x, y and z take their draws in a
    // set order.
    Random::InitState(1);
    for (int i = 0; i < 256; ++i) {
        GameObject& go = GameObject::Create("Thing");
        go.transform().SetPosition({Random::Range(-30.0f, 30.0f), Random::Range(-30.0f, 30.0f), Random::Range(-30.0f, 60.0f)});
        renderers.push_back(&go.AddComponent<MeshRenderer>());
    }
    const long long before = counting::Allocations();
    // The world is not stepped here, so the time is that of the isVisible calls alone, without the
    // cost of a frame.
    for (auto _ : state) {
        int visible = 0;
        for (const MeshRenderer* r : renderers) visible += r->isVisible() ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(renderers.size()));
    // The divisor is passes over the whole list: one allocation per renderer would show as 256,
    // not 1.
    state.counters["allocs_per_iteration"] =
        static_cast<double>(counting::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IsVisible);

// Two cameras exist and only the one made second carries the tag, so the first in creation order
// is not the tagged one.
void BM_CameraMain(benchmark::State& state) {
    World world;
    GameObject::Create("Other").AddComponent<Camera>();
    GameObject& camGo = GameObject::Create("Camera");
    camGo.SetTag("MainCamera");
    camGo.AddComponent<Camera>();
    for (auto _ : state) benchmark::DoNotOptimize(Camera::main());
}
BENCHMARK(BM_CameraMain);

void BM_RandomOneShot(benchmark::State& state) {
    World world;
    AudioSource& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    // The clips are created before the count is read and the vector holds them through the loop,
    // so their own allocations stay out of the figure.
    const std::vector<std::shared_ptr<AudioClip>> clips = {AudioClip::Create("a", 0.3f), AudioClip::Create("b", 0.3f),
                                                           AudioClip::Create("c", 0.3f)};
    const long long before = counting::Allocations();
    for (auto _ : state) RandomSound::PlayOneShot(source, clips, 0.9f, 1.1f);
    state.counters["allocs_per_iteration"] =
        static_cast<double>(counting::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RandomOneShot);

}  // namespace

BENCHMARK_MAIN();
