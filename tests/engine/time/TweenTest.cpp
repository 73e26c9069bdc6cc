/*
 * Checks easing curves and tweens by stepping a test world a set number of frames and comparing
 * the tweened values with numbers worked out by hand. The frame counts rest on a step of 1/64
 * second, so a one second tween takes 64 frames and many expected values are exact in binary. Most
 * tests create a tween through Tweens::To or a DO... helper, step the world, then read the value
 * and ask the handle whether it is still active. Getters and setters capture test locals by
 * reference, so those locals have to outlive the frames that run the tween.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Time.h"
#include "engine/time/TransformTweens.h"
#include "engine/time/Tweens.h"
#include "support/MathExpect.h"
#include "support/WorldFixture.h"

using namespace engine;
using testing_support::ExpectNear;

namespace {

// Adds nothing to MonoBehaviour; it exists so that a test has a component to start a routine on.
class Host : public MonoBehaviour {};

class Tweening : public engine::testing::WorldFixture {
protected:
    Transform& MakeTransform(Vector3 at = Vector3::zero()) {
        Transform& t = Create("mover").transform();
        t.SetPosition(at);
        return t;
    }
};

// One row of the easing table: the curve and its expected value at t = 0.5.
struct EaseCase {
    Ease ease;
    float atHalf;
};

TEST(Easing, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    // Where an In and an Out curve are both listed, their halves add up to 1, as with InCubic
    // 0.5^3 = 0.125 and OutCubic 1 - 0.125 = 0.875. The InOut curves cross 0.5 in the middle.
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},          {Ease::InSine, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, std::sin(0.25f * 3.14159265f)},                     {Ease::InOutSine, 0.5f},
        {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},               {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},             {Ease::InOutCubic, 0.5f},
        {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},            {Ease::InOutQuart, 0.5f},
        {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},           {Ease::InOutQuint, 0.5f},
        {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},            {Ease::InOutExpo, 0.5f},
        {Ease::InOutCirc, 0.5f},       {Ease::InOutElastic, 0.5f},           {Ease::InOutBack, 0.5f},
        {Ease::InOutBounce, 0.5f},     {Ease::OutBounce, 0.765625f},         {Ease::InBounce, 0.234375f},
        {Ease::OutElastic, 1.015625f}, {Ease::InElastic, -0.015625f},
    };
    for (const auto& c : cases) {
        // Puts the numeric value of the ease into a failure message, since the checks below are
        // the same for each row.
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The ends are compared exactly, because a tween has to land on its end value and not just
        // close to it. Inputs of 2 and -1 must be clamped to the same two ends.
        EXPECT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 2.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, -1.0f), 0.0f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    }
    // The elastic and back curves overshoot on their way.
    float lowest = 0, highest = 0;
    // Samples 0.01 to 0.99 and leaves out the ends, which are pinned to 0 and 1. InElastic has to
    // dip below 0 and OutBack to rise above 1, so results must not be clamped the way inputs are.
    for (int i = 1; i < 100; ++i) {
        lowest = std::min(lowest, Easing::Evaluate(Ease::InElastic, i / 100.0f));
        highest = std::max(highest, Easing::Evaluate(Ease::OutBack, i / 100.0f));
    }
    EXPECT_LT(lowest, -0.05f);
    EXPECT_GT(highest, 1.05f);
}

TEST_F(Tweening, MoveReachesTheExactEndAfterItsDurationWithTheDefaultEase) {
    Transform& t = MakeTransform({1, 2, 3});
    Tween tween = DOMove(t, {5, 2, -1}, 1.0f);
    EXPECT_EQ(Tweens::defaultEase(), Ease::OutQuad);
    StepFrames(32);  // half way in time: OutQuad has covered three quarters
    // Three quarters of the way from (1, 2, 3) to (5, 2, -1): x = 1 + 0.75 * 4 = 4 and z = 3 -
    // 0.75 * 4 = 0.
    ExpectNear(t.position(), {4, 2, 0});
    // That makes 63 frames, one short of the full second, so the tween must still be active; the
    // next single frame ends it.
    StepFrames(31);
    EXPECT_TRUE(tween.IsActive());
    StepFrames(1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(t.position().x, 5.0f);
    EXPECT_EQ(t.position().z, -1.0f);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(Tweening, AdvanceBeforeRoutinesResumeInTheSameFrame) {
    float value = 0;
    // The returned handle is dropped on purpose: a tween runs on without anyone holding one.
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    std::vector<float> seen;
    // The routine reads its captures through this lambda object, so the lambda needs a name and
    // must live until the routine ends; a temporary would be gone at the first resume.
    auto watcher = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            seen.push_back(value);
        }
    };
    Create("host").AddComponent<Host>().StartCoroutine(watcher());
    StepFrames(3);
    // If routines resumed before tweens advanced, the first value seen would be 0 and the rest one
    // step behind.
    EXPECT_EQ(seen, (std::vector<float>{1.0f / 64, 2.0f / 64, 3.0f / 64}));
}

TEST_F(Tweening, EndsWithItsTargetOrLink) {
    Transform& doomed = MakeTransform();
    Tween move = DOMove(doomed, {10, 0, 0}, 1.0f);
    StepFrames(4);
    // The tween was made on this transform, so destroying the object is enough to end it, with no
    // call to Kill.
    Destroy(&doomed.gameObject());
    StepFrames(2);
    EXPECT_FALSE(move.IsActive());

    GameObject& owner = Create("owner");
    int writes = 0;
    float v = 0;
    // Tweens::To only gets two callbacks and knows no object, so SetLink names the one whose
    // destruction ends the tween.
    Tween linked = Tweens::To([&] { return v; }, [&](float x) { v = x, ++writes; }, 1.0f, 1.0f).SetLink(owner);
    StepFrames(2);
    EXPECT_EQ(writes, 2);
    Destroy(&owner);
    StepFrames(3);
    EXPECT_EQ(writes, 3);  // the owner goes at the end of the next frame, which still tweens
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(Tweening, KillByTargetWithAndWithoutCompletion) {
    Transform& t = MakeTransform();
    bool completed = false;
    DOMoveX(t, 8, 1.0f).OnComplete([&] { completed = true; });
    DOScale(t, 2.0f, 1.0f);
    StepFrames(8);
    EXPECT_TRUE(Tweens::IsTweening(t));
    // Passing true finishes both tweens first: each property jumps to its end value and OnComplete
    // runs. The result is the number of tweens killed.
    EXPECT_EQ(Tweens::Kill(t, true), 2);
    EXPECT_TRUE(completed);
    EXPECT_EQ(t.position().x, 8.0f);
    ExpectNear(t.localScale(), {2, 2, 2});
    // The flag is true at this point, so if the callback ran by mistake it would turn false and
    // the later check would catch it.
    Tween other = DOMoveX(t, -3, 1.0f).OnComplete([&] { completed = false; });
    StepFrames(4);
    float where = t.position().x;
    other.Kill();
    StepFrames(4);
    EXPECT_EQ(t.position().x, where);
    EXPECT_TRUE(completed);  // a plain kill does not complete
    EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(Tweening, OnCompleteMayChainNewTweens) {
    Transform& t = MakeTransform();
    std::vector<std::string> journal;
    int updates = 0;
    DOMoveX(t, 1, 0.25f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] {
            journal.push_back("out@" + std::to_string(Time::frameCount()));
            DOMoveX(t, 0, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
                journal.push_back("back@" + std::to_string(Time::frameCount()));
            });
        });
    StepFrames(40);
    // 0.25 s is 16 frames, and the frame that ends the tween raises OnUpdate too. The chained
    // tween has no such callback, so the count stays at 16.
    EXPECT_EQ(updates, 16);
    // The chained tween starts advancing in the frame after the one it was made in.
    EXPECT_EQ(journal, (std::vector<std::string>{"out@16", "back@32"}));
    EXPECT_EQ(t.position().x, 0.0f);
}

// Frames needed by a one second tween at a given time scale.
struct ScaleCase {
    float timeScale;
    bool ignoreTimeScale;
    int framesToFinish;
};

TEST_F(Tweening, RunInGameTimeUnlessToldOtherwise) {
    // Game time passes at 1/64 s times the scale: 64 / 0.5 = 128 frames, 64 / 2 = 32. The last row
    // has the same half speed but ignores the scale, so it needs 64 again.
    const ScaleCase cases[] = {{1.0f, false, 64}, {0.5f, false, 128}, {2.0f, false, 32}, {0.5f, true, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        Time::SetTimeScale(c.timeScale);
        float v = 0;
        Tween tween = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetUpdate(c.ignoreTimeScale);
        StepFrames(c.framesToFinish - 1);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_LT(v, 1.0f);
        StepFrames(1);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(v, 1.0f);
    }
    // With the scale at 0 no game time passes, so a 0.1 s tween has not moved after 20 frames,
    // although it would normally be done in 7.
    Time::SetTimeScale(0.0f);
    float paused = 0;
    Tweens::To([&] { return paused; }, [&](float x) { paused = x; }, 1.0f, 0.1f);
    StepFrames(20);
    EXPECT_EQ(paused, 0.0f);
    // The scale is set through a static call, so it is put back to 1 before the test ends.
    Time::SetTimeScale(1.0f);
}

TEST_F(Tweening, OverlappingTweensOnOnePropertyNewestWins) {
    Transform& t = MakeTransform();
    DOMoveX(t, 10, 1.0f).SetEase(Ease::Linear);
    StepFrames(8);
    DOMoveX(t, -10, 1.0f).SetEase(Ease::Linear);
    StepFrames(1);
    // In that frame the older one wrote first (x = 9/64 * 10); the newer one started from
    // there and its first step towards -10 is what stays.
    const float start = 10.0f * 9 / 64;
    // In numbers: start = 1.40625, and one step of (-10 - 1.40625) / 64 leaves x near 1.228.
    EXPECT_NEAR(t.position().x, start + (-10 - start) / 64, 1e-4f);
    // The older tween ends during these frames. Its final write of 10 must not stick, as the newer
    // one writes after it in that frame and goes on alone.
    StepFrames(64);
    EXPECT_EQ(t.position().x, -10.0f);
}

TEST_F(Tweening, DelayHoldsTheStartAndTheStartValueIsReadThen) {
    float v = 0;
    Tween tween = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    StepFrames(16);
    v = 4;  // changed during the delay: the tween starts from here
    StepFrames(16);
    // 32 frames use up exactly the 0.5 s delay, so nothing has been written over the 4 yet.
    EXPECT_EQ(v, 4.0f);
    StepFrames(16);
    // Half of the 0.5 s duration, counted from the end of the delay: 4 + 0.5 * (10 - 4) = 7. A
    // start value read at creation would give 5.
    EXPECT_NEAR(v, 7.0f, 1e-4f);
    StepFrames(16);
    EXPECT_EQ(v, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(Tweening, IntAndColourValues) {
    int coins = 0;
    std::vector<int> shown;
    Tweens::To([&] { return coins; }, [&](int c) { coins = c, shown.push_back(c); }, 5, 5.0f / 64).SetEase(Ease::Linear);
    Color color = Color::black();
    Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color::white(), 0.5f).SetEase(Ease::Linear);
    StepFrames(16);
    // Five frames of one unit each. The other 11 frames add no entry, so a finished tween no
    // longer calls its setter.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(color, Color(0.5f, 0.5f, 0.5f, 1));
    StepFrames(16);
    EXPECT_EQ(color, Color::white());
    // Halves round to even: 0 -> 1 in two steps gives 0 (0.5 rounds down), then 1.
    int half = 0;
    std::vector<int> halves;
    Tweens::To([&] { return half; }, [&](int c) { half = c, halves.push_back(c); }, 1, 2.0f / 64).SetEase(Ease::Linear);
    StepFrames(2);
    EXPECT_EQ(halves, (std::vector<int>{0, 1}));
}

TEST_F(Tweening, RotationsTurnTheShortWayAndFaceTheirPoint) {
    Transform& t = MakeTransform();
    t.SetEulerAngles({0, 350, 0});
    DORotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    StepFrames(32);
    // Compared as an angle difference because a heading of 0 may also read as just under 360.
    EXPECT_NEAR(Mathf::DeltaAngle(t.eulerAngles().y, 0), 0, 1e-3f);  // through 0, not 180
    StepFrames(32);
    EXPECT_EQ(t.rotation(), Quaternion::Euler(0, 10, 0));

    Transform& looker = MakeTransform({1, 0, 1});
    DOLookAt(looker, {1, 0, -5}, 0.5f);
    StepFrames(32);
    // The point lies straight along -z from (1, 0, 1), so the looker ends up facing back.
    ExpectNear(looker.forward(), Vector3::back());

    Transform& q = MakeTransform();
    Quaternion end = Quaternion::Euler(30, 60, 0);
    DORotateQuaternion(q, end, 0.25f).SetEase(Ease::Linear);
    StepFrames(8);
    testing_support::ExpectSameRotation(q.rotation(), Quaternion::Slerp(Quaternion::identity(), end, 0.5f));
    StepFrames(8);
    EXPECT_EQ(q.rotation(), end);

    // Facing its own position: no turn.
    Transform& still = MakeTransform({2, 0, 2});
    still.SetEulerAngles({0, 45, 0});
    // The direction to the point has zero length and gives no heading, so the rotation must stay
    // at 45 degrees.
    DOLookAt(still, {2, 0, 2}, 0.25f);
    StepFrames(20);
    testing_support::ExpectSameRotation(still.rotation(), Quaternion::Euler(0, 45, 0));
}

TEST_F(Tweening, OneAxisMovesKeepTheOthersAndSnapWhenAsked) {
    Transform& t = MakeTransform({0.3f, 0, 0});
    DOMoveY(t, 3, 1.0f, true).SetEase(Ease::Linear);
    StepFrames(16);  // y at 0.75: snapped to 1
    // A one-axis tween has to write only its own axis on top of the current position; writing back
    // a whole stored vector would undo this x and z.
    t.SetPosition({7, t.position().y, 2});  // moved meanwhile on the other axes
    EXPECT_EQ(t.position().y, 1.0f);
    StepFrames(48);
    ExpectNear(t.position(), {7, 3, 2});

    Transform& child = MakeTransform();
    Transform& parentT = MakeTransform({10, 0, 0});
    // With false the child keeps its local position, (0, 0, 0), and so moves to x = 10 in the
    // world.
    child.SetParent(&parentT, false);
    DOLocalMoveZ(child, 4, 0.5f);
    StepFrames(32);
    ExpectNear(child.localPosition(), {0, 0, 4});
    ExpectNear(child.position(), {10, 0, 4});
}

TEST_F(Tweening, AThrowingCallbackIsLoggedAndTheTweenStillEnds) {
    float v = 0;
    Tween tween = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.25f)
                      .OnUpdate([] { throw std::runtime_error("update broke"); })
                      .OnComplete([] { throw std::runtime_error("complete broke"); });
    // OnUpdate throws on the way, yet the value must still reach 1 and OnComplete must still be
    // called. Each exception is logged with the name of its callback.
    StepFrames(16);
    EXPECT_EQ(v, 1.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(log().Contains(LogLevel::Error, "tween OnUpdate: update broke"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "tween OnComplete: complete broke"));
    // Removes the errors that this test caused on purpose.
    log().Clear();
}

TEST_F(Tweening, ATweenKilledByItsOwnOnUpdateWhileCompletingLeavesItsSlotFitForTheNext) {
    float v = 0;
    // Declared before the tween is made, because the OnUpdate callback captures the handle by
    // reference and uses it later.
    Tween self;
    int completions = 0;
    self = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
               .OnUpdate([&] { self.Kill(); })
               .OnComplete([&] { ++completions; });
    self.Complete();  // outside the frame's pass: the kill frees the slot at once
    EXPECT_EQ(v, 1.0f);
    // Complete writes the end value, then raises OnUpdate, which kills the tween. From there the
    // completion must stop, so OnComplete is not called.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(self.IsActive());

    float w = 0;
    // A new tween started right after that must run its full 16 frames with its own setter and end
    // value, untouched by the one before.
    Tween next = Tweens::To([&] { return w; }, [&](float x) { w = x; }, 3.0f, 0.25f);
    EXPECT_TRUE(next.IsActive());
    StepFrames(16);
    EXPECT_FLOAT_EQ(w, 3.0f);
}

TEST_F(Tweening, StaleHandlesDoNothing) {
    float v = 0;
    Tween first = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    first.Kill();
    // The slot is reused; the old handle must not reach the new tween.
    Tween second = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 2.0f, 1.0f).SetEase(Ease::Linear);
    // SetEase on a dead handle still returns a handle, so calls can be chained on it without
    // checking first.
    first.SetEase(Ease::InQuint).Kill();
    EXPECT_TRUE(second.IsActive());
    StepFrames(32);
    // Linear gives 2 * 0.5 = 1 at half time. Had the stale SetEase got through, InQuint would give
    // 2 * 0.03125 = 0.0625; had the Kill, v would still be 0.
    EXPECT_NEAR(v, 1.0f, 1e-4f);
    ResetWorld();
    EXPECT_FALSE(second.IsActive());
    second.Kill();
}

TEST_F(Tweening, AHandleFromAWorldThatIsGoneNeverReachesATweenOfTheNext) {
    float v = 0;
    Tween old = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    ResetWorld();
    // The fresh world's first tween takes the same slot.
    Tween fresh = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 2.0f, 0.5f).SetEase(Ease::Linear);
    EXPECT_FALSE(old.IsActive());
    // Any of these calls reaching the fresh tween would show: the kill would end it at once, and a
    // 5 s delay would keep it from finishing within the 32 frames below.
    old.Kill(true);
    old.SetDelay(5.0f);
    EXPECT_TRUE(fresh.IsActive());
    StepFrames(32);
    EXPECT_FLOAT_EQ(v, 2.0f);
    EXPECT_FALSE(fresh.IsActive());
}

}  // namespace
