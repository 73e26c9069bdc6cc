// Aiming on the real game scene: the aim controls come at the first cover,
// the aim button pressed through the HUD leans the character out and draws,
// the release shoots, and the character eases back into cover.
#include "PlayerScene.h"

#include "engine/animation/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/time/Time.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/hud/DangerBar.h"
#include "gameplay/input/AimButtonPanel.h"
#include "gameplay/input/AimTriggerButton.h"
#include "gameplay/player/PlayerModel.h"

namespace vellmark_test {
namespace {

using engine::Vector2;
using engine::Vector3;
using Vellmark::PlayerState;

// The aim button, bottom right of the 1080 x 1920 screen.
constexpr Vector2 kOnButton{870, 390};

class PlayerAimTest : public PlayerScene {
protected:
    // False while the controls don't exist yet, so it can be asked from the first frame on. Being
    // active in the hierarchy also requires the parents to be active.
    bool ControlsShown() const {
        engine::GameObject* controls = gm()->aimController.get();
        return controls != nullptr && controls->activeInHierarchy();
    }
    bool ButtonShown() const {
        Vellmark::AimTriggerButton* b = gm()->aimButtonPanel->aimTriggerButton.get();
        return b != nullptr && b->gameObject().activeInHierarchy();
    }
    engine::Animator& animator() const { return *player()->playerModel->animator.get(); }
    float DistanceTo(engine::Transform* t) const {
        return Vector3::Distance(player()->transform().position(), t->position());
    }
};

TEST_F(PlayerAimTest, AimControlsAndTheFirstRunHintComeOnlyWithTheFirstCover) {
    StartLevel(0);
    ASSERT_TRUE(WaitForState(PlayerState::Move, 2.0));
    // Through the loading and the walk: no controls, no hint, nothing stored.
    while (player()->playerState == PlayerState::Move) {
        EXPECT_FALSE(ControlsShown());
        ASSERT_EQ(engine::PlayerPrefs::GetInt("tutorial1"), 0);
        StepFrames(1);
        // An EXPECT doesn't end the test, so this stops at the first bad frame instead of
        // repeating the failure for the rest of the walk.
        if (HasFailure()) return;
    }
    ASSERT_EQ(player()->playerState, PlayerState::Cover);
    // Read in the first frame found in cover. The controls are due one second after it, with 0.05
    // s of tolerance for whole frames.
    const float coverTime = engine::Time::time();
    ASSERT_TRUE(StepUntil([&] { return ControlsShown(); }, 2.0));
    EXPECT_NEAR(engine::Time::time() - coverTime, 1.0f, 0.05f);
    EXPECT_TRUE(ButtonShown());
    // Still 0 throughout the walk above, so the hint is stored between reaching cover and the
    // controls showing.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorial1"), 1);
}

TEST_F(PlayerAimTest, TakesCoverOnTheAuthoredSideAtEveryLocation) {
    // Level 2 has cover spots on both sides.
    StartLevel(2);
    // The loop below never aims or shoots. With the enemies gone the player goes on from cover to
    // cover without a fight.
    RemoveEnemies();
    bool sawLeft = false, sawRight = false;
    for (std::size_t i = 0; i < level().locations.size(); ++i) {
        Vellmark::Location& l = location(static_cast<int>(i));
        // The change of location has to be awaited first: the player is still in cover at the
        // previous spot, so waiting for the state alone could succeed at once and check the wrong
        // place.
        ASSERT_TRUE(StepUntil([&] { return player()->location.get() == &l; }, 40.0));
        ASSERT_TRUE(WaitForState(PlayerState::Cover, 40.0));
        // Gives the cover animation and the final position time to settle before they are read.
        StepSeconds(0.5);
        const bool right = l.locationType == Vellmark::LocationType::RightCorner;
        (right ? sawRight : sawLeft) = true;
        // Layer 2 is checked for both its state and its weight, as the right state on a layer of
        // weight 0 wouldn't show in the pose.
        const auto cover = animator().GetCurrentAnimatorStateInfo(2);
        EXPECT_TRUE(cover.IsName(right ? "CoverRight" : "CoverLeft")) << "location " << i;
        EXPECT_FLOAT_EQ(animator().GetLayerWeight(2), 1.0f);
        EXPECT_LT(DistanceTo(l.coverLocation.get()), 0.05f) << "location " << i;
    }
    // Guards the test itself: with spots on one side only, the other animation would go unchecked
    // without any failure.
    EXPECT_TRUE(sawLeft && sawRight) << "the level should have both sides";
}

TEST_F(PlayerAimTest, PressAimHoldReleaseShootsAndEasesBackIntoCover) {
    ReachFirstCover(0);
    Vellmark::Player& p = *player();
    Vellmark::Location& here = location(0);
    // Press the real aim button, drag a little, hold for a full aim, let go.
    finger->Now().Press(kOnButton).MoveTo(kOnButton + Vector2(-60, 30), 8).Hold(80).Release();
    // The gesture is queued and plays out as frames are stepped. One frame delivers the press,
    // which already changes the state and hides the button.
    StepFrames(1);
    EXPECT_EQ(p.playerState, PlayerState::Aim);
    EXPECT_FALSE(ButtonShown());
    ASSERT_TRUE(StepUntil([&] { return p.lerpValue2 > 0.99f; }, 1.0)) << "never fully leaned out";
    EXPECT_TRUE(p.holding);
    EXPECT_TRUE(p.arrow) << "the draw nocks an arrow";
    // The side of the cover decides which hand location holds the arrow, right for RightCorner and
    // left for the rest.
    EXPECT_EQ(p.arrow->transform().parent(),
              here.locationType == Vellmark::LocationType::RightCorner ? p.playerModel->arrowLocationRight.get()
                                                                       : p.playerModel->arrowLocationLeft.get());
    // Leaning out carries the whole player from the cover location to the fire location. The check
    // after the shot expects it back at the cover.
    EXPECT_LT(DistanceTo(here.fireLocation.get()), 0.05f);
    EXPECT_NE(p.aimDirection, Vector3::zero());
    EXPECT_NE(p.playerModel->rotation, Vector3::zero()) << "the stick turns the aim";
    // The arrow count rises when the shot is loosed, not when the arrow is nocked, so it marks the
    // release.
    ASSERT_TRUE(StepUntil([&] { return p.numberOfUsedArrowsAndBullet > 0; }, 2.0)) << "the release shoots";
    EXPECT_EQ(p.numberOfUsedArrowsAndBullet, 1);
    EXPECT_FALSE(p.holding);
    ASSERT_TRUE(WaitForState(PlayerState::Cover, 2.0));
    EXPECT_TRUE(ButtonShown());
    EXPECT_LT(DistanceTo(here.coverLocation.get()), 0.1f);
    // Counted again once back in cover, to catch a second arrow loosed on the way there.
    EXPECT_EQ(p.numberOfUsedArrowsAndBullet, 1);
    for (const auto& e : log().entries())
        if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.message;
}

}  // namespace
}  // namespace vellmark_test
