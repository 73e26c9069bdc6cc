// Single-precision math on the hot path: vector normalisation, quaternion rotation of a
// point, Euler conversion both ways, LookRotation, Slerp, TRS matrices and the global
// random generator.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

namespace {

// Reseeds the shared generator, so every caller gets the same n points whatever benchmark ran
// before it. The points lie within 10 units of the origin and are made before the timed loop
// starts.
std::vector<engine::Vector3> Points(int n) {
    engine::Random::InitState(7);
    std::vector<engine::Vector3> v;
    for (int i = 0; i < n; ++i) v.push_back(engine::Random::insideUnitSphere() * 10.0f);
    return v;
}

void BM_Normalize(benchmark::State& state) {
    auto points = Points(1024);
    for (auto _ : state)
        for (auto& p : points) benchmark::DoNotOptimize(p.normalized());
    // The 1024 here has to match the count passed to Points, or the items per second come out
    // wrong.
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Normalize);

void BM_RotatePoint(benchmark::State& state) {
    auto points = Points(1024);
    // Built once outside the loop, so only the rotation of the point is timed.
    engine::Quaternion q = engine::Quaternion::Euler(10, 20, 30);
    for (auto _ : state)
        for (auto& p : points) benchmark::DoNotOptimize(q * p);
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_RotatePoint);

// Scaling by 30 turns coordinates of up to 10 into angles of up to 300 degrees either way, so the
// conversion back also meets angles beyond a half turn.
void BM_EulerRoundTrip(benchmark::State& state) {
    auto points = Points(1024);
    for (auto _ : state)
        for (auto& p : points) benchmark::DoNotOptimize(engine::Quaternion::Euler(p * 30.0f).eulerAngles());
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_EulerRoundTrip);

// LookRotation gets the raw point, not a unit vector. Slerp then goes 0.3 of the way from
// identity: a look rotation 90 degrees away gives 27 degrees.
void BM_LookRotationAndSlerp(benchmark::State& state) {
    auto points = Points(1024);
    engine::Quaternion from = engine::Quaternion::identity();
    for (auto _ : state)
        for (auto& p : points)
            benchmark::DoNotOptimize(engine::Quaternion::Slerp(from, engine::Quaternion::LookRotation(p), 0.3f));
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_LookRotationAndSlerp);

// The matrix is rebuilt for each point, so its construction is part of the time. With unit scale,
// the result is q * p + p.
void BM_TrsMultiplyPoint(benchmark::State& state) {
    auto points = Points(1024);
    engine::Quaternion q = engine::Quaternion::Euler(10, 20, 30);
    for (auto _ : state)
        for (auto& p : points)
            benchmark::DoNotOptimize(engine::Matrix4x4::TRS(p, q, engine::Vector3::one()).MultiplyPoint3x4(p));
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_TrsMultiplyPoint);

// The argument types pick the overload: one float draw and one integer draw per iteration, hence
// two items each.
void BM_RandomRange(benchmark::State& state) {
    engine::Random::InitState(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Random::Range(0.9f, 1.1f));
        benchmark::DoNotOptimize(engine::Random::Range(0, 10));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RandomRange);

}  // namespace

BENCHMARK_MAIN();
