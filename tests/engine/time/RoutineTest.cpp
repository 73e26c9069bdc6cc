/*
 * Tests coroutines run by a host behaviour: when each kind of wait resumes, what stops a routine,
 * and how sub-routines and errors behave. StartCoroutine runs the body up to its first wait at
 * once, and the scheduler resumes it while frames are stepped. Bodies write to a shared journal,
 * usually with the frame number, so one comparison checks both order and timing. Stopping is
 * checked through handles, counters and the Guard, whose count returns to zero when a coroutine
 * frame is destroyed. The last part checks that frames are reused and that long chains of
 * sub-routines finish in one step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/CallbackJournal.h"
#include "support/WorldFixture.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Time.h"

using namespace engine;
using engine::testing::Journal;

namespace {

// Owner of the routines under test. It writes its own callbacks to the journal only when a test
// sets the pointer, so other journals hold nothing but the routines' notes.
class Host : public MonoBehaviour {
public:
    Journal* journal = nullptr;
    void Update() override {
        if (journal != nullptr) journal->push_back("Update");
    }
    void LateUpdate() override {
        if (journal != nullptr) journal->push_back("LateUpdate");
    }
};

// Counts live instances: frames destroyed on stop must destroy their locals.
struct Guard {
    // Holds the counter by reference, so the counter must be declared before the routine starts
    // and outlive it.
    explicit Guard(int& live) : live(live) { ++live; }
    ~Guard() { --live; }
    int& live;
};

class Routines : public engine::testing::WorldFixture {
protected:
    Journal journal;
    Host& host = Create("host").AddComponent<Host>();
    // A member, so that a body can name a sub-routine that is assigned after the body itself has
    // been written.
    std::function<Routine()> sub_;
    // Adds the current frame, as in "end@32", which turns the time of a step into part of the
    // compared text.
    void Note(const std::string& what) { journal.push_back(what + "@" + std::to_string(Time::frameCount())); }
};

struct WaitCase {
    const char* name;
    float seconds;
    std::int64_t resumedAt;
};

class SecondsTable : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SecondsTable, FirstStepAtOnceThenResumesWhenGameTimeHasPassed) {
    const WaitCase& c = GetParam();
    // The seconds come in as a parameter because parameters are copied into the coroutine frame
    // and survive its waits. The captured this lives in the closure, which lasts until the test
    // ends.
    auto body = [this](float s) -> Routine {
        Note("begin");
        co_await WaitForSeconds(s);
        Note("end");
    };
    host.StartCoroutine(body(c.seconds));
    EXPECT_EQ(journal, (Journal{"begin@0"}));
    StepFrames(200);
    EXPECT_EQ(journal, (Journal{"begin@0", "end@" + std::to_string(c.resumedAt)}));
}

// A wait ends on the first frame at or past its time. Half a second is 0.5 * 64 = 32; 1.4 s would
// be 89.6 frames and so resumes at 90. Zero and negative times still cost one frame and are not
// errors.
INSTANTIATE_TEST_SUITE_P(Waits, SecondsTable,
                         ::testing::Values(WaitCase{"half", 0.5f, 32}, WaitCase{"zeroMeansNextFrame", 0.0f, 1},
                                           WaitCase{"negative", -1.0f, 1}, WaitCase{"notExact", 2.8f / 2, 90},
                                           WaitCase{"oneFrame", 1.0f / 64, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A time that is not a finite number is the caller's fault, as for delayed calls: logged,
// and the routine goes on at the next frame (NaN used to be taken silently as no wait, an
// infinite wait never ended).
struct BadWaitCase {
    const char* name;
    float seconds;
    bool realtime;
};

class BadWaitTable : public Routines, public ::testing::WithParamInterface<BadWaitCase> {};

TEST_P(BadWaitTable, IsAnErrorNamingTheWaitAndTheRoutineGoesOnNextFrame) {
    const BadWaitCase& c = GetParam();
    auto body = [this](float s, bool realtime) -> Routine {
        Note("begin");
        if (realtime)
            co_await WaitForSecondsRealtime(s);
        else
            co_await WaitForSeconds(s);
        Note("end");
        co_await WaitForSeconds(0.5f);  // the routine's later waits are as asked
        Note("later");
    };
    host.StartCoroutine(body(c.seconds, c.realtime));
    StepFrames(40);
    // The refused wait costs one frame, and the proper one after it takes 0.5 * 64 = 32 more, so
    // "later" comes at frame 33.
    EXPECT_EQ(journal, (Journal{"begin@0", "end@1", "later@33"}));
    EXPECT_EQ(errorCount(), 1);
    // The trailing " in" matters: "WaitForSeconds" alone is also the beginning of
    // "WaitForSecondsRealtime" and would match either message.
    EXPECT_TRUE(log().Contains(LogLevel::Error, c.realtime ? "WaitForSecondsRealtime in" : "WaitForSeconds in"));
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadWaitTable,
    ::testing::Values(BadWaitCase{"nan", std::numeric_limits<float>::quiet_NaN(), false},
                      BadWaitCase{"infinity", std::numeric_limits<float>::infinity(), false},
                      BadWaitCase{"negativeInfinity", -std::numeric_limits<float>::infinity(), false},
                      BadWaitCase{"nanRealtime", std::numeric_limits<float>::quiet_NaN(), true},
                      BadWaitCase{"infinityRealtime", std::numeric_limits<float>::infinity(), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, TimeScaleStretchesWaits) {
    Time::SetTimeScale(0.5f);
    auto body = [this]() -> Routine {
        co_await WaitForSeconds(0.25f);
        Note("end");
    };
    host.StartCoroutine(body());
    StepFrames(40);
    // At half speed a frame brings 1/128 s of game time, so 0.25 s takes 32 frames instead of 16.
    EXPECT_EQ(journal, (Journal{"end@32"}));
}

TEST_F(Routines, NextFrameResumesAfterUpdateAndEndOfFrameAfterLateUpdate) {
    host.journal = &journal;
    auto body = [this]() -> Routine {
        co_await NextFrame();
        journal.push_back("next frame");
        co_await WaitForEndOfFrame();
        journal.push_back("end of frame");
        // Asked for at the end of a frame, this waits for the end of the next one and does not
        // resume in the same pass.
        co_await WaitForEndOfFrame();
        journal.push_back("end of next frame");
    };
    host.StartCoroutine(body());
    StepFrames(2);
    EXPECT_EQ(journal, (Journal{"Update", "next frame", "LateUpdate", "end of frame", "Update", "LateUpdate",
                                "end of next frame"}));
}

TEST_F(Routines, WaitUntilTestsAtOnceThenOnceAFrame) {
    int tests = 0;
    bool open = false;
    auto body = [&]() -> Routine {
        co_await WaitUntil([&] {
            ++tests;
            return open;
        });
        Note("through");
        co_await WaitUntil([] { return true; });  // already true: goes on at once
        Note("again");
    };
    host.StartCoroutine(body());
    // The condition is tested inside StartCoroutine, before a frame has run.
    EXPECT_EQ(tests, 1);
    StepFrames(3);
    // One test at the start plus one in each of three frames. The fourth frame finds the condition
    // true and also passes the second WaitUntil without a further wait.
    EXPECT_EQ(tests, 4);
    open = true;
    StepFrames(1);
    EXPECT_EQ(journal, (Journal{"through@4", "again@4"}));
}

TEST_F(Routines, WaitingOnAFinishedHandleGoesOnAtOnceAndOnARunningOneUntilItEnds) {
    auto quick = []() -> Routine { co_return; };
    auto slow = []() -> Routine { co_await WaitForSeconds(0.25f); };
    // This body has no wait, so the routine is already over when StartCoroutine returns, and its
    // handle must count as finished.
    RoutineHandle done = host.StartCoroutine(quick());
    EXPECT_FALSE(host.gameObject().world().routines().IsRunning(done));
    RoutineHandle running = host.StartCoroutine(slow());
    auto waiter = [&, this]() -> Routine {
        co_await done;
        Note("done was over");
        co_await running;
        Note("slow ended");
    };
    host.StartCoroutine(waiter());
    EXPECT_EQ(journal, (Journal{"done was over@0"}));
    StepFrames(20);
    // The slow routine ends at 0.25 * 64 = frame 16, and its waiter goes on in that same frame.
    EXPECT_EQ(journal, (Journal{"done was over@0", "slow ended@16"}));
}

TEST_F(Routines, StopFromInsideItsOwnStepEndsItAtItsNextWait) {
    RoutineHandle self;
    int live = 0;
    auto body = [&]() -> Routine {
        Guard g(live);
        // Needed before self is used: the first step runs inside StartCoroutine, when self has not
        // been assigned yet.
        co_await NextFrame();
        host.StopCoroutine(self);
        Note("after stop");  // the rest of the step still runs
        co_await NextFrame();
        Note("never");
    };
    self = host.StartCoroutine(body());
    EXPECT_EQ(live, 1);
    StepFrames(3);
    EXPECT_EQ(journal, (Journal{"after stop@1"}));
    // The frame was destroyed at the second wait, and its local Guard with it, though the body did
    // not reach its end.
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(self.running());
    host.StopCoroutine(self);           // finished: no-op
    host.StopCoroutine(RoutineHandle{});  // empty: no-op
}

// One thing done to the host or its object, and whether a running routine is expected to outlast
// it.
struct StopCase {
    const char* name;
    void (*act)(Host&);
    bool keepsRunning;
};

class StopTable : public Routines, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTable, RoutinesStopWithTheirObjectNotWithTheirComponent) {
    const StopCase& c = GetParam();
    int ticks = 0;
    auto body = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    RoutineHandle h = host.StartCoroutine(body());
    StepFrames(2);
    c.act(host);
    StepFrames(3);
    if (c.keepsRunning) {
        // One tick at the start, two before the act and three after it.
        EXPECT_EQ(ticks, 6);
        EXPECT_TRUE(h.running());
    } else {
        // Three ticks had already happened before the act, so this allows no further step, not
        // even in the frame where a destroyed object goes away.
        EXPECT_LE(ticks, 3);
        EXPECT_FALSE(h.running());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StopTable,
    ::testing::Values(StopCase{"disableComponent", [](Host& h) { h.SetEnabled(false); }, true},
                      StopCase{"deactivateObject", [](Host& h) { h.gameObject().SetActive(false); }, false},
                      StopCase{"deactivateThenReactivate",
                               [](Host& h) {
                                   h.gameObject().SetActive(false);
                                   // Activating the object again does not bring its routines back;
                                   // they ended when it was deactivated.
                                   h.gameObject().SetActive(true);
                               },
                               false},
                      StopCase{"destroyObject", [](Host& h) { Destroy(&h.gameObject()); }, false},
                      StopCase{"destroyComponent", [](Host& h) { Destroy(&h); }, false},
                      StopCase{"stopAll", [](Host& h) { h.StopAllCoroutines(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, StopByNameStopsEveryRoutineStartedUnderIt) {
    auto forever = []() -> Routine {
        for (;;) co_await NextFrame();
    };
    RoutineHandle a = host.StartCoroutine("Blink", forever());
    RoutineHandle b = host.StartCoroutine("Blink", forever());
    RoutineHandle other = host.StartCoroutine("Walk", forever());
    // A name may stand for several routines, and stopping by name ends them all but leaves other
    // names running.
    host.StopCoroutine("Blink");
    EXPECT_FALSE(a.running());
    EXPECT_FALSE(b.running());
    EXPECT_TRUE(other.running());
}

TEST_F(Routines, WaitWhileAndRealtimeWaitsIgnoreTheTimeScale) {
    // With the scale at zero a WaitForSeconds would not come due, so the test would stall if the
    // realtime wait used game time.
    Time::SetTimeScale(0.0f);
    bool holding = true;
    auto body = [&]() -> Routine {
        co_await WaitForSecondsRealtime(0.25f);
        Note("real time passed");
        co_await WaitWhile([&] { return holding; });
        Note("released");
    };
    host.StartCoroutine(body());
    StepFrames(20);
    holding = false;
    StepFrames(1);
    // Real time moves by 1/64 s per frame even now, so 0.25 s is over at frame 16. The condition
    // then holds through frame 20 and is first found false at frame 21.
    EXPECT_EQ(journal, (Journal{"real time passed@16", "released@21"}));
}

TEST_F(Routines, DeactivatingItsOwnObjectFromAStepEndsItAtItsNextWait) {
    int live = 0;
    auto body = [&]() -> Routine {
        Guard g(live);
        co_await NextFrame();
        host.gameObject().SetActive(false);
        Note("rest of the step");
        // Calling sub_ creates the coroutine, but its body does not begin: the parent has been
        // stopped and ends at this wait.
        co_await sub_();
        Note("never");
    };
    sub_ = [&]() -> Routine {
        Note("sub never starts");
        co_return;
    };
    RoutineHandle h = host.StartCoroutine(body());
    StepFrames(3);
    EXPECT_EQ(journal, (Journal{"rest of the step@1"}));
    EXPECT_FALSE(h.running());
    EXPECT_EQ(live, 0);
    host.gameObject().SetActive(true);
    StepFrames(2);
    // Making the object active again adds no entry, so the ended routine is not picked up where it
    // left off.
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(Routines, StartingOnAnInactiveObjectDoesNothing) {
    host.gameObject().SetActive(false);
    bool ran = false;
    auto body = [&]() -> Routine {
        ran = true;
        co_return;
    };
    RoutineHandle h = host.StartCoroutine(body());
    // The handle is empty, the body has not run and no error is logged: starting on an inactive
    // object is allowed and ignored.
    EXPECT_TRUE(h.empty());
    EXPECT_FALSE(ran);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(Routines, SubRoutineRunsInlineAndStopsWithItsParent) {
    int live = 0;
    auto sub = [&]() -> Routine {
        Guard g(live);
        Note("sub begins");
        co_await WaitForSeconds(1.0f);
        Note("sub never ends");
    };
    auto parent = [&]() -> Routine {
        Note("parent begins");
        co_await sub();
        Note("parent never goes on");
    };
    RoutineHandle h = host.StartCoroutine(parent());
    // The sub-routine begins within the parent's first step, without waiting for a frame.
    EXPECT_EQ(journal, (Journal{"parent begins@0", "sub begins@0"}));
    EXPECT_EQ(live, 1);
    StepFrames(10);
    host.StopCoroutine(h);
    // Stopping the parent destroys the frame of the sub-routine it was waiting for, not just its
    // own.
    EXPECT_EQ(live, 0);
    // Longer than the 64 frames the sub-routine asked for, so a wait left behind would have shown
    // up.
    StepFrames(100);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(Routines, SubRoutineEndingHandsBackToItsParentInTheSameStep) {
    auto sub = [&]() -> Routine {
        co_await NextFrame();
        Note("sub ends");
    };
    auto parent = [&]() -> Routine {
        co_await sub();
        Note("parent goes on");
        co_await sub();
        Note("parent ends");
    };
    host.StartCoroutine(parent());
    StepFrames(3);
    // When a sub-routine ends, its parent runs on in the same step up to its next wait. That wait
    // is the second sub-routine's, which costs one more frame.
    EXPECT_EQ(journal, (Journal{"sub ends@1", "parent goes on@1", "sub ends@2", "parent ends@2"}));
}

TEST_F(Routines, HostMayDifferFromTheCodesOwner) {
    Host& other = Create("other").AddComponent<Host>();
    auto owned = [&]() -> Routine {  // code of `host`, run on `other`
        for (;;) {
            Note("tick");
            co_await NextFrame();
        }
    };
    // The stops follow the object the routine was started on, not the one whose state the code
    // uses.
    other.StartCoroutine(owned());
    host.gameObject().SetActive(false);  // the owner going away does not matter
    StepFrames(1);
    other.gameObject().SetActive(false);
    StepFrames(2);
    EXPECT_EQ(journal, (Journal{"tick@0", "tick@1"}));
}

TEST_F(Routines, FirstStepMayStartAndStopOtherRoutinesOfTheSameHost) {
    RoutineHandle victim;
    auto forever = [&]() -> Routine {
        for (;;) co_await NextFrame();
    };
    victim = host.StartCoroutine(forever());
    RoutineHandle second;
    auto first = [&]() -> Routine {
        host.StopCoroutine(victim);
        // Starts a routine while the host is still inside StartCoroutine for another one, so the
        // scheduler has to cope with its list changing during a first step.
        second = host.StartCoroutine(forever());
        Note("first");
        co_return;
    };
    host.StartCoroutine(first());
    EXPECT_FALSE(victim.running());
    EXPECT_TRUE(second.running());
    // Only second is left: the victim was stopped, and the routine that did both has returned.
    EXPECT_EQ(world().routines().runningCount(), 1u);
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    auto failing = [&]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("quiver empty");
    };
    int ticks = 0;
    auto steady = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    RoutineHandle bad = host.StartCoroutine(failing());
    host.StartCoroutine(steady());
    StepFrames(3);
    EXPECT_FALSE(bad.running());
    // The neighbour started after the failing routine ticks once at the start and once in each of
    // the three frames, so the exception did not cut a frame short.
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "quiver empty"));
    // The message also names the game object, here "host", so that the failing routine can be
    // found.
    EXPECT_TRUE(log().Contains(LogLevel::Error, "host"));
}

TEST_F(Routines, RestartingRoutinesReusesFramesInsteadOfTheHeap) {
    auto body = []() -> Routine { co_await NextFrame(); };
    for (int i = 0; i < 4; ++i) host.StartCoroutine(body());
    // Warms the pool: the four routines end and give their frames back before the count is taken.
    StepFrames(2);
    const std::size_t before = RoutineFramePool::heapAllocations();
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 4; ++i) host.StartCoroutine(body());
        // Ends this round's four routines, so the next round finds as many free frames as it
        // needs. Without it the number of live frames would grow and the pool would have to
        // allocate.
        StepFrames(1);
    }
    EXPECT_EQ(RoutineFramePool::heapAllocations(), before);
}

}  // namespace

namespace {

// Sub-routines that end without waiting hand back to their parent within the
// same step; that hand-off must not use the stack once per sub-routine, or a
// long chain of them overflows it in unoptimised builds.
Routine EndsAtOnce(int& ran) {
    ++ran;
    co_return;
}

// A chain in breadth: one sub-routine after another, each over before the next is created. The
// flag is set only if the parent gets control back after the last one.
Routine ManyInTurn(int count, int& ran, bool& finished) {
    for (int i = 0; i < count; ++i) co_await EndsAtOnce(ran);
    finished = true;
}

// A chain in depth: the calls go down to 0 first and count on the way back, so a depth of 2 adds 3
// to ran.
Routine Nested(int depth, int& ran) {
    if (depth > 0) co_await Nested(depth - 1, ran);
    ++ran;
}

Routine NestedThenDone(int depth, int& ran, bool& finished) {
    co_await Nested(depth, ran);
    finished = true;
}

TEST_F(Routines, LongChainsOfSubRoutinesEndingAtOnceRunInOneStep) {
    constexpr int kCount = 200000;
    int ran = 0;
    bool finished = false;
    host.StartCoroutine(ManyInTurn(kCount, ran, finished));
    // No frame has been stepped, so the whole chain ran inside StartCoroutine.
    EXPECT_TRUE(finished);
    EXPECT_EQ(ran, kCount);

    int nestedRan = 0;
    bool nestedFinished = false;
    host.StartCoroutine(NestedThenDone(50000, nestedRan, nestedFinished));
    EXPECT_TRUE(nestedFinished);
    // One count per level from 50000 down to 0, which makes 50001.
    EXPECT_EQ(nestedRan, 50001);
    EXPECT_EQ(world().routines().runningCount(), 0u);
}

}  // namespace
