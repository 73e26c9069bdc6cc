// Multicast event raise: 8 member handlers on live components, a nested raise, and a
// raise that meets a destroyed target. Reports time per raise and heap allocations per
// raise, which must be zero.
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/support/CountingAllocator.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"

namespace {

class Counter : public engine::MonoBehaviour {
public:
    long long total = 0;
    void OnHit(int damage) { total += damage; }
};

void BM_EventRaise(benchmark::State& state) {
    const int handlers = static_cast<int>(state.range(0));
    engine::World world;
    engine::Event<int> hit;
    std::vector<Counter*> counters;
    for (int i = 0; i < handlers; ++i) {
        auto& c = engine::GameObject::Create("listener").AddComponent<Counter>();
        counters.push_back(&c);
        hit.Add(&c, &Counter::OnHit);
    }
    hit.Raise(1);  // warm up: the snapshot storage is made once
    const long long before = counting::Allocations();
    long long raises = 0;
    for (auto _ : state) {
        hit.Raise(1);
        ++raises;
    }
    state.counters["handlers"] = handlers;
    state.counters["allocs_per_raise"] =
        static_cast<double>(counting::Allocations() - before) / static_cast<double>(raises);
    benchmark::DoNotOptimize(counters.front()->total);
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(8)->Arg(64);

void BM_EventNestedRaise(benchmark::State& state) {
    engine::World world;
    engine::Event<int> hit;
    auto& c = engine::GameObject::Create("listener").AddComponent<Counter>();
    hit.Add(&c, &Counter::OnHit);
    hit.Add(engine::EventKey(&hit), [&hit](int depth) {
        if (depth < 4) hit.Raise(depth + 1);
    });
    hit.Raise(0);
    const long long before = counting::Allocations();
    long long raises = 0;
    for (auto _ : state) {
        hit.Raise(0);
        ++raises;
    }
    state.counters["allocs_per_raise"] =
        static_cast<double>(counting::Allocations() - before) / static_cast<double>(raises);
}
BENCHMARK(BM_EventNestedRaise);

}  // namespace

BENCHMARK_MAIN();
