// Frame loop cost: a world of 1,000 behaviours that each update and run a
// routine looping on the next frame. Reports time per frame and the heap
// allocations made by a steady frame, which must be zero.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Time.h"

#include "tests/support/CountingAllocator.h"

// --- the world -----------------------------------------------------------------

namespace {

class Walker : public engine::MonoBehaviour {
public:
    float distance = 0.0f;
    int ticks = 0;
    void Start() override { StartCoroutine(Tick()); }
    void Update() override { distance += engine::Time::deltaTime(); }

private:
    engine::Routine Tick() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame();
        }
    }
};

void BM_FrameLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    for (int i = 0; i < count; ++i) engine::GameObject::Create("walker").AddComponent<Walker>();
    world.StepFrames(8);  // warm up: starts run, routines reach their loop, pools fill

    const long long before = counting::Allocations();
    const std::int64_t framesBefore = world.clock().frameCount();
    for (auto _ : state) world.Step();
    const long long allocations = counting::Allocations() - before;
    const double frames = static_cast<double>(world.clock().frameCount() - framesBefore);

    state.counters["behaviours"] = count;
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    if (allocations != 0) state.SkipWithError("a steady frame allocated on the heap");
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
