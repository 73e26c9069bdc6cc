// Tween phase cost: a world with N transforms each moved by a long tween (steady frames),
// and a churn case where short tweens keep completing and being restarted from OnComplete.
// Reports time per frame and heap allocations per frame; the steady case must be zero, and
// the churn case too once the pool has grown.
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/support/CountingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/TransformTweens.h"
#include "engine/time/Tweens.h"

namespace {

// Steps the world once per iteration and reports the heap allocations per frame.
void MeasureFrames(benchmark::State& state, engine::World& world, int tweens) {
    const long long before = counting::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        world.Step();
        ++frames;
    }
    state.counters["tweens"] = tweens;
    state.counters["allocs_per_frame"] =
        static_cast<double>(counting::Allocations() - before) / static_cast<double>(frames);
}

void BM_TweenSteadyFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    for (int i = 0; i < count; ++i) {
        auto& t = engine::GameObject::Create("mover").transform();
        engine::DOMove(t, {100.0f, 0.0f, static_cast<float>(i)}, 1.0e6f).SetEase(engine::Ease::InOutSine);
    }
    world.StepFrames(4);
    MeasureFrames(state, world, count);
}
BENCHMARK(BM_TweenSteadyFrame)->Arg(100)->Arg(1000);

// Restarts itself from OnComplete: a ping-pong that makes a new tween every 4 frames.
struct Bouncer {
    engine::Transform* transform = nullptr;
    bool out = true;
    void Go() {
        out = !out;
        engine::DOMoveX(*transform, out ? 1.0f : 0.0f, 4.0f / 64.0f).OnComplete([this] { Go(); });
    }
};

void BM_TweenChurnFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    std::vector<Bouncer> bouncers(static_cast<std::size_t>(count));
    for (auto& b : bouncers) {
        b.transform = &engine::GameObject::Create("bouncer").transform();
        b.Go();
    }
    world.StepFrames(16);
    MeasureFrames(state, world, count);
}
BENCHMARK(BM_TweenChurnFrame)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
