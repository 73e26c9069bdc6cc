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

// --- counting allocator ------------------------------------------------------

namespace {
std::atomic<long long> g_allocations{0};

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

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

    const long long before = g_allocations.load();
    const std::int64_t framesBefore = world.clock().frameCount();
    for (auto _ : state) world.Step();
    const long long allocations = g_allocations.load() - before;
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
