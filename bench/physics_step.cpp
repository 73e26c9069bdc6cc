// Physics figures: one fixed step of a small level (statics, resting and
// falling bodies, kinematic capsules walking through trigger volumes), rays
// and capsule move-and-slide. Each reports heap allocations per iteration
// (operator new, and Bullet's blocks taken from the heap); steady state must show zero.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "tests/support/CountingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

// Running totals, so callers read it before and after their loop and use the difference.
long long AllAllocations() { return counting::Allocations() + BulletAllocator::heapAllocations(); }

// 1/64 is 0.015625, which a float holds exactly, so steps add no rounding of their own.
constexpr float kDt = 1.0f / 64.0f;

// Enter, stay and exit all add to one total, so a walker that remains inside a volume keeps
// raising it.
struct TriggerCounter : MonoBehaviour {
    long long events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerStay(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

// A 40 x 40 m level: floor, a grid of 100 crates, 20 dynamic balls, 8 kinematic
// walkers on circles, 6 trigger volumes on their paths.
struct Level {
    World world;
    // Plain pointers to components of objects in the world above; they own nothing and are good
    // only while this Level lives.
    std::vector<Transform*> walkers;
    std::vector<TriggerCounter*> triggers;

    Level() {
        // Adds no Rigidbody, so what it makes is static. It returns the collider so that the
        // caller can reach the object and add more to it, as the volumes do.
        auto box = [](const char* name, Vector3 p, Vector3 size, bool trigger = false) -> BoxCollider& {
            GameObject& go = GameObject::Create(name);
            go.transform().SetPosition(p);
            auto& b = go.AddComponent<BoxCollider>();
            b.SetSize(size);
            b.SetIsTrigger(trigger);
            return b;
        };
        // One metre thick and centred at -0.5, so its top is at y = 0 and the crates, centred at
        // 0.5, stand on it.
        box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                box("Crate", Vector3(-18.0f + 4.0f * i, 0.5f, -18.0f + 4.0f * j), Vector3(1, 1, 1));
        // The balls start at heights of 3, 3.5 and 4 m. At z = 1 with a radius of 0.3 they fall
        // between the crate rows at z = -2 and z = 2, and their 1.7 m spacing keeps them apart.
        for (int i = 0; i < 20; ++i) {
            GameObject& ball = GameObject::Create("Ball");
            ball.transform().SetPosition(Vector3(-16.0f + 1.7f * i, 3.0f + 0.5f * (i % 3), 1.0f));
            ball.AddComponent<SphereCollider>().SetRadius(0.3f);
            ball.AddComponent<Rigidbody>();
        }
        // Kinematic bodies are not moved by forces; their places on the circle come only from
        // MoveWalkers.
        for (int i = 0; i < 8; ++i) {
            GameObject& w = GameObject::Create("Walker");
            auto& rb = w.AddComponent<Rigidbody>();
            rb.SetIsKinematic(true);
            auto& c = w.AddComponent<CapsuleCollider>();
            c.SetRadius(0.4f);
            c.SetHeight(1.8f);
            walkers.push_back(&w.transform());
        }
        for (int i = 0; i < 6; ++i) {
            auto& t = box("Volume", Vector3(-10.0f + 4.0f * i, 1, 6), Vector3(3, 2, 3), true);
            triggers.push_back(&t.gameObject().AddComponent<TriggerCounter>());
        }
    }
    PhysicsWorld& physics() { return world.Service<PhysicsWorld>(); }
    // The angle is computed from the step number, not accumulated, so the same step always gives
    // the same positions. A speed of 3 m/s on a 6 m radius is 0.5 rad/s: step 64 is one second,
    // half a radian or 3 m along. Walkers are one radian apart, and y = 0.9 is half their height,
    // which puts their feet on the floor.
    void MoveWalkers(int step) {
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const float a = 3.0f * kDt * static_cast<float>(step) / 6.0f + static_cast<float>(i);
            walkers[i]->SetPosition(Vector3(-6.0f + 6.0f * std::cos(a), 0.9f, 6.0f + 6.0f * std::sin(a)));
        }
    }
};

void BM_FixedStep(benchmark::State& state) {
    Debug::SetEnabled(false);
    Level level;
    PhysicsWorld& physics = level.physics();
    // Warm up a full walker lap so every pair and pool has been seen once.
    int step = 0;
    // Each step turns a walker by 0.0078125 rad, so 2000 steps make about two and a half laps.
    for (; step < 2000; ++step) {
        level.MoveWalkers(step);
        physics.Step(kDt);
    }
    const long long before = AllAllocations();
    const long long newBefore = counting::Allocations();
    long long iterations = 0;
    for (auto _ : state) {
        // The modulo replays the positions of the warm-up, starting again from 0, so no new place
        // on the path enters the count. The walkers move before the step so that the step sees
        // their new positions.
        level.MoveWalkers(step++ % 2000);
        physics.Step(kDt);
        ++iterations;
    }
    state.counters["allocs/step"] = static_cast<double>(AllAllocations() - before) / static_cast<double>(iterations);
    // Counts operator new alone; compared with allocs/step it tells whether an allocation came
    // from there or from Bullet.
    state.counters["new/step"] = static_cast<double>(counting::Allocations() - newBefore) / static_cast<double>(iterations);
    // The totals include the warm-up, so this shows that the triggers fire and is not a rate.
    long long events = 0;
    for (auto* t : level.triggers) events += t->events;
    state.counters["trigger_events"] = static_cast<double>(events);
}
BENCHMARK(BM_FixedStep);

void BM_Raycast(benchmark::State& state) {
    Debug::SetEnabled(false);
    Level level;
    PhysicsWorld& physics = level.physics();
    // 200 steps are just over three seconds, enough for the balls to drop to the floor before the
    // rays start.
    for (int step = 0; step < 200; ++step) physics.Step(kDt);
    RaycastHit hit;
    int hits = 0;
    long long rays = 0;
    const long long before = AllAllocations();
    for (auto _ : state) {
        // One degree further per ray, repeating after 360 rays.
        const float a = static_cast<float>(rays % 360) * 0.0174533f;
        // The ray sinks 0.02 per metre from a height of 0.5, so it meets y = 0 after 25 m, inside
        // its 30 m reach. With nothing in the way, at 45 degrees it hits the floor, but at 0
        // degrees it passes the edge at x = 20 while still 0.1 above it.
        hits += physics.Raycast(Vector3(0, 0.5f, 0), Vector3(std::cos(a), -0.02f, std::sin(a)), &hit, 30.0f,
                                LayerMask::Everything(), QueryTriggerInteraction::UseGlobal);
        ++rays;
    }
    state.counters["allocs/ray"] = static_cast<double>(AllAllocations() - before) / static_cast<double>(rays);
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(rays);
}
BENCHMARK(BM_Raycast);

// The navigation engineer's walker: radius 0.4, height 1.8, 3 m/s, one move
// per step, pressed against a wall as it walks along it (every move slides).
void BM_CapsuleMoveAndSlide(benchmark::State& state) {
    Debug::SetEnabled(false);
    Level level;
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().SetPosition(Vector3(25, 1, 0));
    wall.AddComponent<BoxCollider>().SetSize(Vector3(1, 4, 40));  // face at x = 24.5
    PhysicsWorld& physics = level.physics();
    for (int step = 0; step < 10; ++step) physics.Step(kDt);
    CapsuleMove move;
    // The capsule's side starts at x = 24.4, 0.1 short of the wall. Each move heads about 0.0047
    // towards it, so contact comes after some 21 moves.
    move.center = Vector3(24.0f, 0.9f, 0);
    move.radius = 0.4f;
    move.height = 1.8f;
    long long moves = 0, blocked = 0;
    const long long before = AllAllocations();
    for (auto _ : state) {
        // The direction along the wall flips every 256 moves. A leg is about 12 m, so the walk
        // goes between z = 0 and roughly 12 and never reaches the wall's end at 20.
        const float along = (moves / 256) % 2 == 0 ? 3.0f : -3.0f;
        move.motion = Vector3(0.3f, 0, along).normalized() * (3.0f * kDt);
        const CapsuleMoveResult r = physics.CapsuleMoveAndSlide(move);
        // Each move starts where the last one ended; without this the capsule would never get to
        // the wall.
        move.center = r.position;
        blocked += r.blocked ? 1 : 0;
        ++moves;
    }
    state.counters["allocs/move"] = static_cast<double>(AllAllocations() - before) / static_cast<double>(moves);
    state.counters["blocked_ratio"] = static_cast<double>(blocked) / static_cast<double>(moves);
}
BENCHMARK(BM_CapsuleMoveAndSlide);

}  // namespace

BENCHMARK_MAIN();
