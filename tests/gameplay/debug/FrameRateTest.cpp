// The frames-per-second label and the frame limiter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../fixtures/GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/time/Time.h"
#include "engine/ui/GUI.h"
#include "gameplay/debug/FpsCounter.h"
#include "gameplay/debug/FrameRateManager.h"

namespace {

class FpsCounterTest : public vellmark_test::GameFixture {};

struct RateCase {
    float timeScale;
    const char* shown;
};

TEST_F(FpsCounterTest, SteadyFiftyFramesShowFrameRateTimesTimeScale) {
    for (const RateCase& c : {RateCase{1.0f, "50.0FPS"}, RateCase{0.5f, "25.0FPS"}, RateCase{2.0f, "100.0FPS"}}) {
        SCOPED_TRACE(c.shown);
        ResetWorld();
        world().clock().SetFrameTime(1.0 / 50.0);
        engine::Time::SetTimeScale(c.timeScale);
        auto& counter = Create("Fps").AddComponent<FpsCounter>();
        StepFrames(10);
        EXPECT_STREQ(counter.text(), "0.0FPS");  // nothing before the first half second
        StepFrames(16);  // half a second of real time and one more frame
        EXPECT_STREQ(counter.text(), c.shown);
        const engine::GUIFrame* gui = engine::GUI::frame();
        ASSERT_NE(gui, nullptr);
        ASSERT_EQ(gui->labelCount(), 1);
        EXPECT_EQ(gui->label(0).text, c.shown);
    }
}

TEST_F(FpsCounterTest, LabelIsBoldLightBlueAtTheTopLeft) {
    Create("Fps").AddComponent<FpsCounter>();
    StepFrames(1);
    const engine::GUILabel& label = engine::GUI::frame()->label(0);
    EXPECT_EQ(label.position.x, 5.0f);
    EXPECT_EQ(label.position.y, 255.0f);
    EXPECT_EQ(label.position.width, 400.0f);
    EXPECT_EQ(label.position.height, 100.0f);
    EXPECT_EQ(label.style.fontSize, 32);
    EXPECT_EQ(label.style.fontStyle, engine::FontStyle::Bold);
    // Light blue on the 0..1 scale, not 173 (which would be white or worse).
    EXPECT_NEAR(label.style.normal.textColor.r, 173.0f / 255.0f, 1e-6);
    EXPECT_NEAR(label.style.normal.textColor.g, 216.0f / 255.0f, 1e-6);
    EXPECT_NEAR(label.style.normal.textColor.b, 230.0f / 255.0f, 1e-6);
    EXPECT_EQ(label.style.normal.textColor.a, 1.0f);
}

TEST_F(FpsCounterTest, ZeroLengthFrameIsSkipped) {
    auto& counter = Create("Fps").AddComponent<FpsCounter>();
    counter.Start();
    // Before the world's first frame the frame time reads 0.
    ASSERT_EQ(engine::Time::unscaledDeltaTime(), 0.0f);
    counter.Update();
    EXPECT_EQ(counter.frames, 0);
    EXPECT_EQ(counter.accum, 0.0f);
    EXPECT_EQ(counter.timeleft, counter.updateInterval);
    world().clock().SetFrameTime(1.0 / 50.0);
    StepFrames(26);
    EXPECT_STREQ(counter.text(), "50.0FPS");
}

// A real clock of our own: reading it costs a tenth of a millisecond (the
// busy wait moves on), sleeping moves it by the time slept, and the frame's
// work moves it by what the test says.
class FakePacingClock final : public CorvatGames::FramePacingClock {
public:
    double now = 1.0;
    std::vector<int> sleeps;
    double Now() override {
        now += 1e-4;
        return now;
    }
    void SleepMilliseconds(int ms) override {
        sleeps.push_back(ms);
        now += ms / 1000.0;
    }
};

class Work : public engine::MonoBehaviour {
public:
    FakePacingClock* clock = nullptr;
    std::vector<double> frameStarts;
    std::vector<double> work;  // seconds of work per frame, by frame
    void Update() override {
        frameStarts.push_back(clock->now);
        const std::size_t i = frameStarts.size() - 1;
        clock->now += i < work.size() ? work[i] : 0.005;
    }
};

class FrameRateManagerTest : public vellmark_test::GameFixture {
protected:
    ~FrameRateManagerTest() override { FrameRateManager::SetClock(nullptr); }
    FakePacingClock clock;
};

TEST_F(FrameRateManagerTest, FramesEndOnScheduleAndCatchUpAfterASlowOne) {
    FrameRateManager::SetClock(&clock);
    auto& go = Create("Pacer");
    auto& work = go.AddComponent<Work>();
    work.clock = &clock;
    work.work.assign(40, 0.005);
    work.work[10] = 0.050;  // three frames' worth
    auto& limiter = go.AddComponent<FrameRateManager>();
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(engine::Application::targetFrameRate(), 9999);
    const double start = limiter.currentFrameTime;
    StepFrames(40);
    ASSERT_EQ(work.frameStarts.size(), 40u);
    const double period = 1.0 / 60.0;
    // Frame i ends (and i + 1 starts) when it is due, or when its work is done if that is later.
    double due = start;
    double end = start;
    for (std::size_t i = 0; i + 1 < work.frameStarts.size(); ++i) {
        due += period;
        const double workEnd = work.frameStarts[i] + work.work[i];
        end = std::max(due, workEnd);
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_NEAR(work.frameStarts[i + 1], end, 5e-4);
    }
    // The slow frame ends late; the next ones run without waiting until the schedule is met.
    EXPECT_GT(work.frameStarts[11] - work.frameStarts[10], 0.049);
    EXPECT_LT(work.frameStarts[12] - work.frameStarts[11], 0.006);
    EXPECT_LT(work.frameStarts[13] - work.frameStarts[12], 0.006);
    EXPECT_NEAR(work.frameStarts[30] - work.frameStarts[29], period, 5e-4);
    // It sleeps until 10 ms before the due time and busy-waits the rest.
    ASSERT_FALSE(clock.sleeps.empty());
    EXPECT_EQ(clock.sleeps.front(), 1);  // 16.7 ms - 5 ms of work - 10 ms
    engine::Application::Reset();
}

TEST_F(FrameRateManagerTest, NoTargetRatePacesNothing) {
    FrameRateManager::SetClock(&clock);
    auto& go = Create("Pacer");
    auto& work = go.AddComponent<Work>();
    work.clock = &clock;
    go.AddComponent<FrameRateManager>().TargetFrameRate = 0.0f;
    StepFrames(5);  // must return
    EXPECT_EQ(work.frameStarts.size(), 5u);
    EXPECT_TRUE(clock.sleeps.empty());
    engine::Application::Reset();
}

}  // namespace
