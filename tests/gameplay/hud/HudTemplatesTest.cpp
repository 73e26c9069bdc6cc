// The authored HUD as the game manager makes it: every object in place on a
// 1080 x 1920 screen, and presses reaching the aim controls through the HUD.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../fixtures/HudFixture.h"
#include "engine/animation/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/input/AimButtonPanel.h"
#include "gameplay/input/AimTriggerButton.h"
#include "gameplay/hud/DangerBar.h"
#include "gameplay/hud/EnemyHealthBar.h"
#include "gameplay/hud/HealthBar.h"
#include "gameplay/input/Joystick.h"

using engine::Vector2;

namespace {

// Checks the HUD that the manager builds from its templates: which objects exist, where they lie
// on the screen, and which of them receives a press. The fixture builds the player objects and
// runs two frames before anything is measured. Positions are read through ScreenRect from an
// element's world corners, and presses are traced through TopAt, which asks the current event
// system what lies under a point. One test takes an enemy health bar from the pool instead, since
// that bar has a canvas of its own.
class HudTemplatesTest : public vellmark_test::HudFixture {
protected:
    HudTemplatesTest() {
        BuildPlayerObjects();
        StepFrames(2);
    }
    // Screen rect of a UI element: lower-left and upper-right corners.
    static std::array<Vector2, 2> ScreenRect(const engine::Component& c) {
        std::array<engine::Vector3, 4> corners;
        // The cast is unchecked, so the component passed in must sit on an object whose transform
        // is a RectTransform. Of the four corners, index 0 is the lower left and index 2 the upper
        // right.
        static_cast<const engine::RectTransform&>(c.transform()).GetWorldCorners(corners);
        return {Vector2(corners[0].x, corners[0].y), Vector2(corners[2].x, corners[2].y)};
    }
    engine::GameObject* TopAt(Vector2 p) {
        std::vector<engine::RaycastResult> hits;
        engine::EventSystem::current()->RaycastAll(p, hits);
        // The first hit is taken as the topmost element; a point with nothing under it gives null.
        return hits.empty() ? nullptr : hits.front().gameObject.get();
    }
};

TEST_F(HudTemplatesTest, EveryPlayerObjectIsMadeWithoutErrors) {
    EXPECT_TRUE(gm->canvas1);
    EXPECT_TRUE(gm->healthBar);
    EXPECT_TRUE(gm->uiBloodAnimation);
    EXPECT_TRUE(gm->dangerBar);
    EXPECT_TRUE(gm->aimController);
    EXPECT_TRUE(gm->joystick);
    EXPECT_TRUE(gm->aimButtonPanel);
    EXPECT_TRUE(gm->particleSystemHit);
    EXPECT_TRUE(gm->endLocation);
    EXPECT_EQ(gm->joystick->transform().parent(), &gm->aimController->transform());
    EXPECT_EQ(gm->aimButtonPanel->transform().parent(), &gm->aimController->transform());
    EXPECT_EQ(gm->uiBloodAnimation->transform().parent(), &gm->canvas1->transform());
    EXPECT_FALSE(gm->particleSystemHit->isPlaying());
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(HudTemplatesTest, BarsSitAtTheTopOfAPortraitScreen) {
    const auto health = ScreenRect(*gm->healthBar.get());
    // The lower edge is 1920 - 60 - 48 = 1812 and the upper edge 1860, so the bar is 420 wide and
    // 48 high, 40 in from the left and 60 below the top.
    EXPECT_EQ(health[0], Vector2(40, 1920 - 60 - 48));
    EXPECT_EQ(health[1], Vector2(460, 1860));
    const auto danger = ScreenRect(*gm->dangerBar.get());
    // The mean of the left and right edges is the bar's centre, 540 being half the screen's width,
    // so this holds whatever the bar's width.
    EXPECT_FLOAT_EQ((danger[0].x + danger[1].x) * 0.5f, 540.0f);
    EXPECT_FLOAT_EQ(danger[1].y, 1920.0f - 140.0f);
    const auto blood = ScreenRect(*gm->uiBloodAnimation.get());
    EXPECT_EQ(blood[0], Vector2(0, 0));
    EXPECT_EQ(blood[1], Vector2(1080, 1920));
    EXPECT_FLOAT_EQ(gm->uiBloodAnimation->GetComponent<engine::Image>()->color().a, 0.0f);
}

// The overlay is well visible 0.1 s after Play and fully transparent again by 1.1 s, so it ends as
// it began, with zero alpha.
TEST_F(HudTemplatesTest, BloodOverlayFlashesAndFadesOut) {
    const engine::Image& overlay = *gm->uiBloodAnimation->GetComponent<engine::Image>();
    gm->uiBloodAnimation->Play();
    StepSeconds(0.1);
    EXPECT_GT(overlay.color().a, 0.3f);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(overlay.color().a, 0.0f);
}

TEST_F(HudTemplatesTest, PressesGoThroughTheHudToTheAimControls) {
    Vellmark::AimTriggerButton& button = *gm->aimButtonPanel->aimTriggerButton.get();
    EXPECT_EQ(TopAt({870, 390}), &button.gameObject());
    EXPECT_EQ(TopAt({540, 960}), &gm->joystick->gameObject());
    // The point lies inside the health bar, which spans 40 to 460 across and 1812 to 1860 up, yet
    // the joystick is hit first: the bar must not take presses away from aiming.
    EXPECT_EQ(TopAt({200, 1840}), &gm->joystick->gameObject());  // over the health bar
    EXPECT_EQ(TopAt({540, 1790}), &gm->joystick->gameObject());  // over the danger bar
}

TEST_F(HudTemplatesTest, EnemyHealthBarIsASmallWorldSpaceCanvas) {
    auto* bar = dynamic_cast<Vellmark::EnemyHealthBar*>(gm->enemyHealthBarPooler().GetItem());
    ASSERT_NE(bar, nullptr);
    const engine::Canvas* canvas = bar->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode(), engine::RenderMode::WorldSpace);
    const auto r = ScreenRect(*bar);
    // On a world-space canvas the corners come back in world units, so the width here is one unit
    // and not one pixel.
    EXPECT_NEAR(r[1].x - r[0].x, 1.0f, 1e-5f);  // one unit wide
    // The two fills must be separate images, because a hit moves one at once and the other over
    // time.
    EXPECT_NE(bar->healthBarFill.get(), bar->healthBarFill2.get());
}

}  // namespace
