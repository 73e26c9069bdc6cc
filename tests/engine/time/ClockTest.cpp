/*
 * Checks game time as read through Time and driven by the world's Clock: frame counts, scaled and
 * unscaled time, the fixed step and the refusal of bad settings. The fixture steps whole frames of
 * 1/64 s without waiting for a wall clock, so results are the same on every run; one test switches
 * to the real clock and can check only bounds. Refused values are checked twice over, by the
 * setting keeping its old value and by the number of errors logged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "support/WorldFixture.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

class Clocks : public engine::testing::WorldFixture {};

// Records what a behaviour sees in its callbacks: how often FixedUpdate ran, the delta time it
// read there, and whether the fixed-step flag was set. The flag as seen from Update is accumulated
// with an or, so a single wrong frame is remembered to the end of the test.
class StepCounter : public MonoBehaviour {
public:
    int fixedSteps = 0;
    float fixedDelta = 0;
    bool sawFixedFlag = false;
    bool updateSawFixedFlag = false;
    void FixedUpdate() override {
        ++fixedSteps;
        fixedDelta = Time::deltaTime();
        sawFixedFlag = Time::inFixedTimeStep();
    }
    void Update() override { updateSawFixedFlag = updateSawFixedFlag || Time::inFixedTimeStep(); }
};

TEST_F(Clocks, HeadlessFramesAreExactSixtyFourthsOfASecond) {
    EXPECT_EQ(Time::frameCount(), 0);
    StepFrames(64);
    EXPECT_EQ(Time::frameCount(), 64);
    // 1/64 is a power of two and has an exact binary form, so 64 frames add up to exactly 1.0 and
    // plain equality works without a tolerance.
    EXPECT_EQ(Time::deltaTime(), 1.0f / 64.0f);
    EXPECT_EQ(Time::time(), 1.0f);
    EXPECT_EQ(Time::unscaledTime(), 1.0f);
    EXPECT_EQ(Time::realtimeSinceStartup(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 1.0f / 64.0f);
}

struct ScaleCase {
    float timeScale;
    int frames;
    int expectedFixedSteps;
    float expectedTime;
};

class TimeScaleTable : public Clocks, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTable, ScalesDeltaTimeAndThePhysicsStepRate) {
    const ScaleCase& c = GetParam();
    auto& counter = Create().AddComponent<StepCounter>();
    Time::SetTimeScale(c.timeScale);
    StepFrames(c.frames);
    // Scaling changes how many fixed steps fit into a frame, not their length. At scale 2 a frame
    // brings 2/64 s of game time and so two steps, 64 in 32 frames; at scale 0 no game time passes
    // and FixedUpdate does not run.
    EXPECT_EQ(counter.fixedSteps, c.expectedFixedSteps);
    EXPECT_FLOAT_EQ(Time::time(), c.expectedTime);
    EXPECT_FLOAT_EQ(Time::deltaTime(), c.timeScale / 64.0f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), c.frames / 64.0f);
    if (c.expectedFixedSteps > 0) {
        EXPECT_EQ(counter.fixedDelta, 1.0f / 64.0f);  // the fixed step itself stays
        EXPECT_TRUE(counter.sawFixedFlag);
    }
    EXPECT_FALSE(counter.updateSawFixedFlag);
}

// For the 0.1 case, 100 frames are 1.5625 s unscaled and 0.15625 s of game time, which holds 10
// fixed steps of 1/64 s.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTable,
                         ::testing::Values(ScaleCase{1.0f, 64, 64, 1.0f}, ScaleCase{0.5f, 64, 32, 0.5f},
                                           ScaleCase{0.1f, 100, 10, 0.15625f}, ScaleCase{2.0f, 32, 64, 1.0f},
                                           ScaleCase{0.0f, 10, 0, 0.0f}));

TEST_F(Clocks, SettersAreCheckedAndStepSecondsRunsGameTime) {
    Time::SetFixedDeltaTime(1.0f / 32.0f);
    auto& counter = Create().AddComponent<StepCounter>();
    StepSeconds(1.0);
    EXPECT_EQ(Time::frameCount(), 64);
    // One second is still 64 frames, but with a step of 1/32 s FixedUpdate runs on half of them.
    EXPECT_EQ(counter.fixedSteps, 32);
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(errorCount(), 1);
    world().clock().SetFrameTime(1.0 / 30.0);
    StepSeconds(1.0);
    // The longer frame of 1/30 s needs only 30 frames for the next second; they add to the 64
    // already counted.
    EXPECT_EQ(Time::frameCount(), 64 + 30);
}

TEST_F(Clocks, RealClockMeasuresWallTimeWithinTheCap) {
    world().clock().SetMode(Clock::Mode::Real);
    world().clock().SetMaximumDeltaTime(0.25);
    StepFrames(3);
    EXPECT_GE(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_LE(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_EQ(Time::frameCount(), 3);
    // Game time adds up capped frames, so a slow machine can make it fall behind real time but not
    // run ahead.
    EXPECT_GE(Time::realtimeSinceStartup(), Time::unscaledTime());
}

TEST(ClockWithoutWorld, ReadsZero) {
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 0);
}

}  // namespace

namespace {

// Every duration the clock is given must be a finite positive number: an
// infinite frame or fixed step would make game time infinite at the next frame.
struct BadDurationCase {
    const char* name;
    void (*set)(Clock&, double);
    double (*read)(const Clock&);
};

class BadDurationTable : public Clocks,
                         public ::testing::WithParamInterface<std::tuple<BadDurationCase, double>> {};

TEST_P(BadDurationTable, IsRefusedWithAnErrorAndTimeStaysFinite) {
    const auto& [setting, value] = GetParam();
    Clock& clock = world().clock();
    // Read before the call, so the check holds whatever default the setting has.
    const double before = setting.read(clock);
    setting.set(clock, value);
    EXPECT_EQ(setting.read(clock), before);
    EXPECT_EQ(errorCount(), 1);
    StepFrames(2);
    EXPECT_TRUE(std::isfinite(Time::timeAsDouble()));
    // Two ordinary frames must still advance time as usual, which shows that the refused value
    // left no trace in the clock.
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 2 * kFrame);
}

const BadDurationCase kDurations[] = {
    {"frameTime", [](Clock& c, double v) { c.SetFrameTime(v); }, [](const Clock& c) { return c.frameTime(); }},
    {"fixedDeltaTime", [](Clock& c, double v) { c.SetFixedDeltaTime(v); },
     [](const Clock& c) { return c.fixedDeltaTime(); }},
    {"maximumDeltaTime", [](Clock& c, double v) { c.SetMaximumDeltaTime(v); },
     [](const Clock& c) { return c.maximumDeltaTime(); }},
};

INSTANTIATE_TEST_SUITE_P(Values, BadDurationTable,
                         ::testing::Combine(::testing::ValuesIn(kDurations),
                                            ::testing::Values(std::numeric_limits<double>::infinity(),
                                                              -std::numeric_limits<double>::infinity(),
                                                              std::numeric_limits<double>::quiet_NaN(), 0.0, -1.0)),
                         [](const auto& info) {
                             const double v = std::get<1>(info.param);
                             // NaN is tested first because its comparisons are false, which would
                             // label it "Negative". The result is joined to the setting's name, as
                             // in "frameTimeMinusInf", since test names may hold no signs or dots.
                             const char* what = std::isnan(v) ? "NaN" : std::isinf(v) ? (v > 0 ? "Inf" : "MinusInf")
                                                                : v == 0.0                ? "Zero"
                                                                                          : "Negative";
                             return std::string(std::get<0>(info.param).name) + what;
                         });

TEST_F(Clocks, TimeScaleSetterRefusesInfinityAndNaN) {
    Time::SetTimeScale(std::numeric_limits<float>::infinity());
    Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(errorCount(), 2);
}

}  // namespace

namespace {

// Stepping "until that much time has passed" with a time that never passes
// would never return.
TEST_F(Clocks, StepSecondsRefusesATimeThatIsNotFinite) {
    StepSeconds(std::numeric_limits<double>::infinity());
    StepSeconds(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(errorCount(), 2);
    // A finite time still works after the refusals: 0.5 s is 32 frames.
    StepSeconds(0.5);
    EXPECT_EQ(Time::frameCount(), 32);
}

}  // namespace
