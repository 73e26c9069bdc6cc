/*
 * Tests calls by name: Invoke and InvokeRepeating queue a registered method to run after some game
 * time, CancelInvoke and destruction take calls out again, and SendMessage calls at once. A
 * behaviour makes its methods known by registering them in its constructor, and unknown names are
 * logged as errors. Time moves only when a test steps frames of 1/64 s, so due times can be given
 * as frame numbers. Tables cover cancelling and destroying in awkward places and timings that are
 * not finite.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/WorldFixture.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/time/DelayedCallQueue.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Target for calls by name. Open stores the frame it ran in, so a test can check both when and how
// often it was called; Close just counts.
class Door : public MonoBehaviour {
public:
    std::vector<std::int64_t> openedAtFrame;
    int closes = 0;
    Door() {
        RegisterMethod("Open", &Door::Open);
        RegisterMethod("Close", &Door::Close);
    }
    void Open() { openedAtFrame.push_back(Time::frameCount()); }
    void Close() { ++closes; }
};

class DelayedCalls : public engine::testing::WorldFixture {
protected:
    // Initialised after the WorldFixture base has been constructed, so the world it is created in
    // already exists.
    Door& door = Create("door").AddComponent<Door>();
};

TEST_F(DelayedCalls, FiresAfterTheDelayInGameTimeWithDuplicates) {
    door.Invoke("Open", 0.5f);
    door.Invoke("Open", 0.5f);
    EXPECT_TRUE(door.IsInvoking("Open"));
    StepFrames(31);
    EXPECT_TRUE(door.openedAtFrame.empty());
    StepFrames(1);
    // Equal requests are not merged, and both come due at 0.5 * 64 = frame 32.
    EXPECT_EQ(door.openedAtFrame, (std::vector<std::int64_t>{32, 32}));
    EXPECT_FALSE(door.IsInvoking());
}

TEST_F(DelayedCalls, FiresOnAnInactiveObjectAndADisabledBehaviour) {
    door.Invoke("Close", 0.1f);
    door.SetEnabled(false);
    door.gameObject().SetActive(false);
    StepSeconds(0.2);
    // Unlike routines, delayed calls depend neither on the enabled flag nor on the object being
    // active.
    EXPECT_EQ(door.closes, 1);
}

TEST_F(DelayedCalls, DroppedWhenTheObjectIsDestroyed) {
    door.Invoke("Close", 0.1f);
    Destroy(&door.gameObject());
    StepSeconds(0.5);
    EXPECT_EQ(world().delayedCalls().size(), 0u);
}

TEST_F(DelayedCalls, DroppedWhenTheObjectIsDestroyedEarlierInTheSameFrame) {
    door.Invoke("Close", 0.0f);
    Destroy(&door.gameObject());  // goes at the end of this frame, after the delayed calls
    StepFrames(1);
    EXPECT_EQ(world().delayedCalls().size(), 0u);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(DelayedCalls, ACallAskedForWhileFiringWaitsForTheNextFrame) {
    struct Echo : MonoBehaviour {
        int calls = 0;
        Echo() { RegisterMethod("Again", &Echo::Again); }
        void Again() {
            ++calls;
            // Queues itself again with no delay while the queue is being served. If the new call
            // were taken in the same pass, the frame would not end; three frames must give exactly
            // three calls.
            Invoke("Again", 0.0f);
        }
    };
    auto& echo = Create().AddComponent<Echo>();
    echo.Invoke("Again", 0.0f);
    StepFrames(3);
    EXPECT_EQ(echo.calls, 3);
}

TEST_F(DelayedCalls, TimeScaleStretchesTheDelay) {
    Time::SetTimeScale(0.1f);
    door.Invoke("Open", 0.25f);  // 2.5 s of real time: 160 frames
    StepFrames(159);
    EXPECT_TRUE(door.openedAtFrame.empty());
    // One frame of slack: 0.1 has no exact binary form, so the sum of scaled frames may reach 0.25
    // a frame to either side of 160.
    StepFrames(2);
    ASSERT_EQ(door.openedAtFrame.size(), 1u);
    EXPECT_NEAR(static_cast<double>(door.openedAtFrame[0]), 160.0, 1.0);
}

TEST_F(DelayedCalls, CancelByNameOrAllAndUnknownNamesAreLogged) {
    door.Invoke("Open", 0.1f);
    door.Invoke("Close", 0.1f);
    door.CancelInvoke("Open");
    EXPECT_FALSE(door.IsInvoking("Open"));
    EXPECT_TRUE(door.IsInvoking("Close"));
    StepSeconds(0.2);
    EXPECT_TRUE(door.openedAtFrame.empty());
    EXPECT_EQ(door.closes, 1);
    door.Invoke("Open", 0.1f);
    door.CancelInvoke();
    StepSeconds(0.2);
    EXPECT_TRUE(door.openedAtFrame.empty());
    // The name is looked up when the call is asked for, so the error is there without stepping a
    // frame.
    door.Invoke("Slam", 0.1f);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Slam"));
}

TEST_F(DelayedCalls, RepeatingKeepsFiringUntilCancelled) {
    door.InvokeRepeating("Close", 0.25f, 0.25f);
    StepSeconds(1.0);
    // Fires at 0.25, 0.5, 0.75 and 1.0 s; the one due exactly at the end of the second is
    // included.
    EXPECT_EQ(door.closes, 4);
    door.CancelInvoke("Close");
    StepSeconds(1.0);
    EXPECT_EQ(door.closes, 4);
}

TEST_F(DelayedCalls, SendMessageCallsEveryRegisteredMethodOfThatName) {
    // Two components of the same type on one object: a message reaches both, while Invoke belongs
    // to the behaviour it was called on.
    Door& second = door.gameObject().AddComponent<Door>();
    EXPECT_TRUE(door.gameObject().SendMessage("Close"));
    EXPECT_EQ(door.closes, 1);
    EXPECT_EQ(second.closes, 1);
    const MethodId close("Close");
    EXPECT_TRUE(door.gameObject().SendMessage(close));
    EXPECT_EQ(second.closes, 2);
    // False means that no component on the object has a method of that name.
    EXPECT_FALSE(door.gameObject().SendMessage("Shatter"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Shatter"));
}

// Can cancel delayed calls from inside one, of itself or of another latch.
class Latch : public MonoBehaviour {
public:
    int closes = 0;
    bool cancelSelf = false;
    Latch* cancelOnClose = nullptr;
    Latch() { RegisterMethod("Close", &Latch::Close); }
    void Close() {
        ++closes;
        if (cancelSelf) CancelInvoke("Close");
        if (cancelOnClose != nullptr) cancelOnClose->CancelInvoke("Close");
    }
};

// One way to cancel or destroy, and the closes expected half a second later. A negative bCloses
// means that b is not looked at, because arrange destroyed it and the reference no longer refers
// to a live object.
struct CancelCase {
    const char* name;
    void (*arrange)(Latch& a, Latch& b);
    int aCloses;
    int bCloses;
};

class CancelTable : public DelayedCalls, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTable, CancelAndDestroyTakeOnlyTheirOwnCalls) {
    auto& a = Create("a").AddComponent<Latch>();
    auto& b = Create("b").AddComponent<Latch>();
    GetParam().arrange(a, b);
    StepSeconds(0.5);
    EXPECT_EQ(a.closes, GetParam().aCloses);
    if (GetParam().bCloses >= 0) {
        EXPECT_EQ(b.closes, GetParam().bCloses);
    }
    EXPECT_EQ(errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CancelTable,
    ::testing::Values(
        CancelCase{"repeatingCancelsItselfFromInside",
                   [](Latch& a, Latch&) {
                       a.cancelSelf = true;
                       // Due on every frame, so without the cancel it would fire again and again
                       // in the half second; the count of 1 shows that a running call can end its
                       // own repetition.
                       a.InvokeRepeating("Close", 0.0f, 1.0f / 64.0f);
                   },
                   1, 0},
        CancelCase{"aCallCancelsAnotherDueInTheSameFrame",
                   [](Latch& a, Latch& b) {
                       // Both calls come due in the same frame and a's was queued first, so it
                       // runs first and must still be able to take out b's.
                       a.cancelOnClose = &b;
                       a.Invoke("Close", 0.1f);
                       b.Invoke("Close", 0.1f);
                   },
                   1, 0},
        CancelCase{"cancelLeavesAnotherBehavioursCallOfThatName",
                   [](Latch& a, Latch& b) {
                       a.Invoke("Close", 0.1f);
                       b.Invoke("Close", 0.1f);
                       a.CancelInvoke("Close");
                   },
                   0, 1},
        CancelCase{"cancelWhileInactive",
                   [](Latch& a, Latch& b) {
                       a.Invoke("Close", 0.1f);
                       b.Invoke("Close", 0.1f);
                       // Cancelling has to work on an inactive object too, because its calls would
                       // otherwise still fire.
                       a.gameObject().SetActive(false);
                       a.CancelInvoke();
                   },
                   0, 1},
        CancelCase{"destroyingTheBehaviourAloneDropsItsCalls",
                   [](Latch& a, Latch& b) {
                       a.Invoke("Close", 0.1f);
                       b.Invoke("Close", 0.1f);
                       // Destroys the component but keeps its game object, so its calls must be
                       // dropped on the component's account.
                       Destroy(&b);
                   },
                   1, -1}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A delay or repeat rate that is not a finite number would sort nowhere in the
// queue (NaN) or never come due (infinity); such a call is refused and logged,
// and every other call of the world still fires.
struct BadTimingCase {
    const char* name;
    float delay;
    float repeatRate;
};

class BadTimingTable : public DelayedCalls, public ::testing::WithParamInterface<BadTimingCase> {};

TEST_P(BadTimingTable, IsRefusedWithAnErrorAndOtherCallsStillFire) {
    auto& other = Create("other").AddComponent<Door>();
    // Valid calls are queued before and after the bad one, so an entry that upset the order of the
    // queue would show up as a missing close.
    other.Invoke("Close", 0.2f);
    door.InvokeRepeating("Open", GetParam().delay, GetParam().repeatRate);
    other.Invoke("Close", 0.3f);
    EXPECT_FALSE(door.IsInvoking("Open"));
    EXPECT_EQ(errorCount(), 1);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Open"));
    StepSeconds(1.0);
    EXPECT_EQ(other.closes, 2);
    EXPECT_TRUE(door.openedAtFrame.empty());
    EXPECT_EQ(world().delayedCalls().size(), 0u);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The repeat rate cases use a sound delay of 0.1, so that the rate alone is the reason for the
// refusal.
INSTANTIATE_TEST_SUITE_P(Values, BadTimingTable,
                         ::testing::Values(BadTimingCase{"nanDelay", kNaN, 0.0f},
                                           BadTimingCase{"infiniteDelay", kInf, 0.0f},
                                           BadTimingCase{"negativeInfiniteDelay", -kInf, 0.0f},
                                           BadTimingCase{"nanRepeatRate", 0.1f, kNaN},
                                           BadTimingCase{"infiniteRepeatRate", 0.1f, kInf}),
                         [](const ::testing::TestParamInfo<BadTimingCase>& info) { return std::string(info.param.name); });

}  // namespace
