/*
 * Tests what a RoutineHandle stands for once its routine, its host or its whole world is gone. A
 * handle kept across a world reset must not match a new routine in the same slot, and a routine
 * that another one awaits must run to its end even when the waiter is stopped. Routines take their
 * first step inside StartCoroutine and later ones as frames are stepped.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/WorldFixture.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/RoutineWaits.h"

using namespace engine;

namespace {

class Host : public MonoBehaviour {};

// What a static singleton keeps: it must not stand for a routine of a later world.
RoutineHandle g_kept;

class RoutineHandles : public engine::testing::WorldFixture {};

// Counts one tick at the start and one per frame. The counter is held by reference in the
// coroutine, so it must outlive the routine.
Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineHandles, AHandleFromAWorldThatIsGoneNeverStandsForARoutineOfTheNext) {
    int oldTicks = 0;
    g_kept = Create("old").AddComponent<Host>().StartCoroutine(Forever(oldTicks));
    ASSERT_TRUE(g_kept.running());
    ResetWorld();
    EXPECT_FALSE(g_kept.running());

    // The fresh world's first routine takes the same slot the old one had.
    int ticks = 0;
    Host& host = Create("new").AddComponent<Host>();
    RoutineHandle fresh = host.StartCoroutine(Forever(ticks));
    // The index is the same in both worlds, so equality and running() must rest on more than the
    // slot number.
    EXPECT_EQ(fresh.index(), g_kept.index());
    EXPECT_FALSE(g_kept.running());
    EXPECT_FALSE(fresh == g_kept);
    host.StopCoroutine(g_kept);  // stale: must not stop the new one
    StepFrames(2);
    EXPECT_TRUE(fresh.running());
    // One tick from StartCoroutine and two from the frames: the stale stop had no effect.
    EXPECT_EQ(ticks, 3);
    g_kept = {};
}

struct WaiterStop {
    const char* name;
    void (*stop)(Host& waiterHost, RoutineHandle waiter);
};

class AwaitedRoutine : public RoutineHandles, public ::testing::WithParamInterface<WaiterStop> {};

TEST_P(AwaitedRoutine, LivesOnToItsEndWhenItsWaiterStops) {
    Host& workerHost = Create("worker").AddComponent<Host>();
    Host& waiterHost = Create("waiter").AddComponent<Host>();
    int steps = 0;
    bool finished = false;
    // The closure holds the captures, not the coroutine frame, so this lambda must stay alive as
    // long as its routine runs. That is why it is a named local and not a temporary.
    auto work = [&]() -> Routine {
        for (int i = 0; i < 10; ++i) {
            ++steps;
            co_await NextFrame();
        }
        finished = true;
    };
    RoutineHandle worker = workerHost.StartCoroutine(work());
    bool waiterWentOn = false;
    auto waitForWorker = [&]() -> Routine {
        co_await worker;
        waiterWentOn = true;
    };
    RoutineHandle waiter = waiterHost.StartCoroutine(waitForWorker());
    ASSERT_TRUE(waiter.running());
    StepFrames(2);
    GetParam().stop(waiterHost, waiter);
    // Gives the cases that use Destroy a frame in which the destruction takes effect.
    StepFrames(1);
    EXPECT_FALSE(waiter.running());
    EXPECT_TRUE(worker.running());
    StepFrames(12);
    EXPECT_TRUE(finished);
    // The first step came with the start and nine more followed, one per frame; the twelve frames
    // leave room for the loop to end.
    EXPECT_EQ(steps, 10);
    EXPECT_FALSE(worker.running());
    EXPECT_FALSE(waiterWentOn);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, AwaitedRoutine,
    ::testing::Values(WaiterStop{"byHandle", [](Host& h, RoutineHandle w) { h.StopCoroutine(w); }},
                      WaiterStop{"allOfItsHost", [](Host& h, RoutineHandle) { h.StopAllCoroutines(); }},
                      WaiterStop{"objectDeactivated", [](Host& h, RoutineHandle) { h.gameObject().SetActive(false); }},
                      WaiterStop{"objectDestroyed", [](Host& h, RoutineHandle) { Destroy(&h.gameObject()); }},
                      WaiterStop{"hostDestroyed", [](Host& h, RoutineHandle) { Destroy(&h); }}),
    [](const ::testing::TestParamInfo<WaiterStop>& info) { return std::string(info.param.name); });

}  // namespace
