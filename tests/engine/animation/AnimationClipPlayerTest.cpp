// The simple clip player driving a UI colour's alpha, as the blood overlay
// and the danger bar use it.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

using engine::testing::WorldFixture;

// Each test plays one clip whose single curve rises from 0 to 1 in 0.125 s and falls back to 0 at
// 0.5 s. The setter copies what the player writes into the fixture, so the last write stays
// visible after playback ends.
class AnimationClipPlayerTest : public WorldFixture {
protected:
    Animation& MakeOverlay(WrapMode wrap = WrapMode::Once) {
        GameObject& go = Create("BloodOverlay");
        Animation& anim = go.AddComponent<Animation>();
        PropertyAnimationClip clip;
        clip.name = "Blood";
        clip.wrapMode = wrap;
        PropertyCurve alphaCurve;
        alphaCurve.keys = {{0.0f, 0.0f}, {0.125f, 1.0f}, {0.5f, 0.0f}};
        alphaCurve.setter = [this](float a) { alpha = a; };
        clip.curves.push_back(std::move(alphaCurve));
        anim.AddClip(std::move(clip));
        return anim;
    }
    // Starts outside the curve's 0 to 1 range, so a value still at -1 proves that nothing has been
    // written.
    float alpha = -1.0f;
};

TEST_F(AnimationClipPlayerTest, PlayRunsTheDefaultClipOnceWithLinearKeys) {
    Animation& anim = MakeOverlay();
    StepFrames(2);
    EXPECT_FLOAT_EQ(alpha, -1.0f) << "nothing plays by itself";
    ASSERT_TRUE(anim.Play());
    EXPECT_FLOAT_EQ(alpha, 0.0f) << "the first values are written at once";
    const struct {
        int frames;
        float alpha;
    } steps[] = {{4, 0.5f}, {4, 1.0f}, {12, 0.5f}, {11, 1.0f / 24.0f}};
    // A frame is 1/64 s. After 20 frames the time is 0.3125 s, halfway down the 0.375 s fall,
    // hence 0.5; after 31, one frame of the fall's 24 is left, hence 1/24.
    for (const auto& s : steps) {
        StepFrames(s.frames);
        EXPECT_NEAR(alpha, s.alpha, 1e-5f) << anim.time();
        EXPECT_TRUE(anim.isPlaying());
    }
    StepFrames(1);  // 0.5 s: the end
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(AnimationClipPlayerTest, PlayWhilePlayingDoesNotRewindButAfterTheEndStartsOver) {
    Animation& anim = MakeOverlay();
    anim.Play();
    StepFrames(8);
    anim.Play();
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    // Frames 8 + 24 make 0.5 s. Had the second Play rewound, the clip would still be running at
    // 0.375 s.
    StepFrames(24);
    EXPECT_FALSE(anim.isPlaying());
    anim.Play();
    EXPECT_TRUE(anim.IsPlaying("Blood"));
    StepFrames(4);
    EXPECT_NEAR(alpha, 0.5f, 1e-5f);
}

TEST_F(AnimationClipPlayerTest, StopKeepsTheLastValuesAndRewinds) {
    Animation& anim = MakeOverlay(WrapMode::Loop);
    anim.Play();
    StepFrames(8);
    anim.Stop();
    // Eight further frames would change alpha if the stopped clip still wrote to it.
    StepFrames(8);
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(anim.time(), 0.0f);
}

TEST_F(AnimationClipPlayerTest, LoopStartsOverAndPlayAutomaticallyPlaysOnEnable) {
    Animation& anim = MakeOverlay(WrapMode::Loop);
    anim.SetPlayAutomatically(true);  // after it was added and enabled
    // The frame that starts playback writes time 0 without advancing; one advance would already
    // give 0.125.
    StepFrames(1);
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    StepFrames(32 + 4);  // one loop of 0.5 s, then a quarter of the rise
    EXPECT_NEAR(alpha, 0.5f, 1e-5f);
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_FALSE(anim.Play("Missing"));
}

}  // namespace
}  // namespace engine
