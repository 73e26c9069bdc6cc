#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/CountingAllocator.h"
#include "support/WorldFixture.h"
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Time.h"
#include "engine/time/TransformTweens.h"
#include "engine/time/Tweens.h"

using namespace engine;

namespace {

Event<int> g_pulse;

// Uses every timed part of the frame loop at once: updates, an event raised each frame,
// routines at each kind of wait, a repeating delayed call and a long tween.
class Busy : public MonoBehaviour {
public:
    float value = 0.0f;
    int heard = 0;
    int pings = 0;
    int steps = 0;
    Busy() { RegisterMethod("Ping", &Busy::Ping); }
    void Start() override {
        g_pulse.Add(this, &Busy::Hear);
        StartCoroutine(EveryFrame());
        StartCoroutine(EverySoOften());
        StartCoroutine(AtEndOfFrame());
        StartCoroutine(WhenReady());
        InvokeRepeating("Ping", 0.0f, 1.0f / 64.0f);
        Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1000.0f);
    }
    void Update() override { g_pulse.Raise(1); }
    void Hear(int n) { heard += n; }
    void Ping() { ++pings; }

private:
    Routine EveryFrame() {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
    Routine EverySoOften() {
        for (;;) co_await WaitForSeconds(0.05f);
    }
    Routine AtEndOfFrame() {
        for (;;) co_await WaitForEndOfFrame();
    }
    Routine WhenReady() {
        for (;;) {
            co_await WaitUntil([this] { return steps % 3 == 0; });
            co_await NextFrame();
        }
    }
};

class SteadyFrame : public engine::testing::WorldFixture {
protected:
    void TearDown() override {
        g_pulse.Clear();
        WorldFixture::TearDown();
    }
};

TEST_F(SteadyFrame, AllocatesNothingOnTheHeap) {
    Busy* busy[16];
    for (auto*& b : busy) b = &Create("busy").AddComponent<Busy>();
    StepFrames(16);  // warm up: starts run, lists and pools reach their size
    const long long before = counting::Allocations();
    StepFrames(64);
    EXPECT_EQ(counting::Allocations() - before, 0);
    // The frames did run everything they were meant to.
    EXPECT_EQ(busy[0]->steps, 80);
    EXPECT_GE(busy[0]->pings, 80);
    EXPECT_EQ(busy[0]->heard, 16 * 80);
    EXPECT_GT(busy[0]->value, 0.0f);
}

// A level makes room for its fight's tweens as it loads; a volley of tracers
// started in one frame then takes no memory for its tweens.
TEST_F(SteadyFrame, TweensStartedUpToTheCapacityAllocateNothing) {
    constexpr int kVolley = 200;
    std::vector<GameObject*> tracers;
    for (int i = 0; i < kVolley; ++i) tracers.push_back(&Create("tracer"));
    Tweens::SetCapacity(kVolley);
    StepFrames(2);
    int arrived = 0;
    const long long before = counting::Allocations();
    for (int volley = 0; volley < 2; ++volley) {
        for (GameObject* t : tracers)
            DOMove(t->transform(), Vector3(0, 0, 10), 0.25f).SetEase(Ease::Linear).OnComplete([&arrived] { ++arrived; });
        StepSeconds(0.5);
    }
    EXPECT_EQ(counting::Allocations() - before, 0);
    EXPECT_EQ(arrived, 2 * kVolley);
    EXPECT_EQ(tracers.back()->transform().position(), Vector3(0, 0, 10));
}

}  // namespace
