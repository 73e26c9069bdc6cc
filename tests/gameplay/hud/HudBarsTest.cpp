// The danger meter and the health bar, as authored in the HUD templates.
#include <gtest/gtest.h>

#include "../fixtures/HudFixture.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/hud/DangerBar.h"
#include "gameplay/hud/HealthBar.h"

using engine::Color;

namespace {

// Drives the danger meter and the health bar taken from the manager's HUD and reads back their
// fill, text, colour and animation. The danger meter accumulates: value sets a starting point,
// SetValue adds to it, and reaching the threshold starts a pulse that emptying the bar stops. The
// health bar keeps nothing between calls that the tests rely on; it is given a fraction and a
// number of points together. The fixture must build the player objects before it reads the two
// pointers, and then runs one frame.
class HudBarsTest : public vellmark_test::HudFixture {
protected:
    HudBarsTest() {
        BuildPlayerObjects();
        danger = gm->dangerBar.get();
        health = gm->healthBar.get();
        StepFrames(1);  // the danger bar's first frame takes its colour
    }
    engine::Animation& anim() { return *danger->anim.get(); }
    DangerBar* danger = nullptr;
    HealthBar* health = nullptr;
};

TEST_F(HudBarsTest, BarsLiveOnTheHudCanvas) {
    ASSERT_NE(danger, nullptr);
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(danger->transform().parent(), &gm->canvas1->transform());
    EXPECT_EQ(health->transform().parent(), &gm->canvas1->transform());
    EXPECT_FLOAT_EQ(danger->value(), 0.0f);
    EXPECT_EQ(danger->text->color(), Color(0, 0, 0, 0));
    EXPECT_FALSE(anim().isPlaying());
    EXPECT_EQ(errorCount(), 0);
}

// The fields are the fill set at the start, the signed amount added to it, and the fill and danger
// state expected afterwards.
struct FillCase {
    const char* name;
    float start;
    float add;
    float fill;
    bool danger;
};

class DangerFill : public HudBarsTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(DangerFill, ClampsAndSwitchesAtTheThreshold) {
    const FillCase& c = GetParam();
    danger->value(c.start);
    // The argument is a change, not a new level: 0.5 with -1 gives -0.5, clamped to 0, and 0.9
    // with 5 gives 5.9, clamped to 1.
    danger->SetValue(c.add);
    EXPECT_FLOAT_EQ(danger->value(), c.fill);
    EXPECT_EQ(danger->isDanger, c.danger);
    EXPECT_EQ(anim().isPlaying(), c.danger);
}

// The threshold is inclusive: 0.99 raises the danger state and 0.9899 does not.
INSTANTIATE_TEST_SUITE_P(Cases, DangerFill,
                         ::testing::Values(FillCase{"EmptyFromFull", 1.0f, -1.0f, 0.0f, false},
                                           FillCase{"EmptyFromHalf", 0.5f, -1.0f, 0.0f, false},
                                           FillCase{"FillsToFull", 0.98f, 0.02f, 1.0f, true},
                                           FillCase{"Overfill", 0.9f, 5.0f, 1.0f, true},
                                           FillCase{"ExactlyThreshold", 0.0f, 0.99f, 0.99f, true},
                                           FillCase{"JustBelow", 0.0f, 0.9899f, 0.9899f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudBarsTest, DangerAnimationStartsOnceAndEmptyingRestoresTheColours) {
    // The colour is taken before the pulse starts, since the animation changes it while playing.
    const Color authored = danger->bar->color();
    danger->value(0.98f);
    danger->SetValue(0.02f);
    ASSERT_TRUE(anim().isPlaying());
    StepSeconds(0.2);
    const float played = anim().time();
    EXPECT_GT(played, 0.1f);
    EXPECT_NE(danger->bar->color(), authored);       // the pulse shows
    EXPECT_GT(danger->text->color().a, 0.0f);        // and the label with it
    // The bar is already full, so this addition leaves it in danger. A restart would set the
    // animation time back below the value noted above.
    danger->SetValue(0.01f);
    EXPECT_GE(anim().time(), played);                // not restarted
    EXPECT_TRUE(danger->isDanger);

    danger->SetValue(-1.0f);
    EXPECT_FLOAT_EQ(danger->value(), 0.0f);
    EXPECT_FALSE(danger->isDanger);
    EXPECT_FALSE(anim().isPlaying());
    EXPECT_EQ(danger->bar->color(), authored);
    EXPECT_EQ(danger->text->color(), Color(0, 0, 0, 0));
    // Half a second more shows that the stopped animation no longer writes over the restored
    // colour.
    StepSeconds(0.5);
    EXPECT_EQ(danger->bar->color(), authored);
}

// The fraction and the points are independent inputs: the fraction sets the fill and the points
// become the text.
struct HealthCase {
    const char* name;
    float fraction;
    int points;
    float fill;
    const char* text;
};

class HealthShown : public HudBarsTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(HealthShown, TextIsThePointsAndTheFillIsClamped) {
    const HealthCase& c = GetParam();
    health->SetValue(c.fraction, c.points);
    EXPECT_FLOAT_EQ(health->value(), c.fill);
    EXPECT_EQ(health->text->text(), c.text);
}

// Only the fill is clamped: 1.5 with 150 points shows a full bar and "150", and -0.2 with -20
// shows an empty bar and "-20".
INSTANTIATE_TEST_SUITE_P(Cases, HealthShown,
                         ::testing::Values(HealthCase{"Full", 1.0f, 100, 1.0f, "100"},
                                           HealthCase{"Hit", 0.7f, 70, 0.7f, "70"},
                                           HealthCase{"Overheal", 1.5f, 150, 1.0f, "150"},
                                           HealthCase{"BelowZero", -0.2f, -20, 0.0f, "-20"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
