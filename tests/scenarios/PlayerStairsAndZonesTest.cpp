// The authored stairs and walking zones of real levels, as the walking player
// meets them: the camera rises behind it on the stairs, the body follows the
// steps' height, and each zone switches the walking style while inside.
#include "PlayerScene.h"

#include "engine/animation/Animator.h"
#include <algorithm>
#include <cmath>

#include "engine/math/Vector3.h"
#include "engine/time/Time.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/player/PlayerModel.h"

namespace vellmark_test {
namespace {

using engine::Vector3;
using Vellmark::PlayerState;

class PlayerStairsAndZonesTest : public PlayerScene, public ::testing::WithParamInterface<int> {};

TEST_P(PlayerStairsAndZonesTest, StairsBetweenSpawnAndFirstCoverRaiseTheCamera) {
    StartLevel(GetParam());
    Vellmark::Player& p = *player();
    ASSERT_TRUE(WaitForState(PlayerState::Move, 2.0));
    bool onStairs = false, raised = false;
    // Heights over the navigation mesh, from where the walk starts on the flat.
    StepFrames(1);
    const float flat = p.transform().position().y;
    float highest = flat;
    while (p.playerState == PlayerState::Move && engine::Time::time() < 40.0f) {
        StepFrames(1);
        highest = std::max(highest, p.transform().position().y);
        if (p.stairs) {
            onStairs = true;
            const Vector3 offset = gm()->cameraFollow->offset;
            if (std::abs(offset.y - 4.0f) < 1e-4f) raised = true;
        }
    }
    EXPECT_TRUE(onStairs) << "the walk never entered the stair volume";
    EXPECT_TRUE(raised) << "the camera offset never rose to 4 up on the stairs";
    EXPECT_NEAR(highest - flat, 1.0f, 0.15f) << "the body follows the landing's height";
    ASSERT_EQ(p.playerState, PlayerState::Cover);
    EXPECT_FALSE(p.stairs);
    StepSeconds(0.5);
    EXPECT_NEAR(p.transform().position().y, location(0).coverLocation->position().y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(LevelsWithStairs, PlayerStairsAndZonesTest, ::testing::Values(1, 4, 9, 16));

struct ZoneCase {
    int level;
    int zone;          // which zone of the level, walked through on the way on
    int style;         // its LocomotionInt
    const char* state; // the walking state it plays
};

class PlayerZoneTest : public PlayerScene, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(PlayerZoneTest, AZoneSwitchesTheWalkingStyleWhileInside) {
    const ZoneCase c = GetParam();
    StartLevel(c.level);
    RemoveEnemies();
    Vellmark::Player& p = *player();
    engine::Animator& animator = *p.playerModel->animator.get();
    bool styled = false, played = false, left = false;
    // The zones lie across the way between cover spots; walk until this one is passed.
    const float zoneEnd = 18.0f + 28.0f * static_cast<float>(c.zone) + 5.0f;
    while (p.transform().position().z < zoneEnd + 1.0f && engine::Time::time() < 120.0f) {
        StepFrames(1);
        const int style = animator.GetInteger("LocomotionInt");
        if (style == c.style) styled = true;
        if (styled && animator.GetCurrentAnimatorStateInfo(0).IsName(c.state)) played = true;
        if (styled && style == 0) left = true;
    }
    EXPECT_TRUE(styled);
    EXPECT_TRUE(played) << c.state << " never played";
    EXPECT_TRUE(left) << "leaving the zone goes back to walking";
    EXPECT_EQ(animator.GetInteger("LocomotionInt"), 0);
}

INSTANTIATE_TEST_SUITE_P(Zones, PlayerZoneTest,
                         ::testing::Values(ZoneCase{0, 0, 1, "StealthWalk"}, ZoneCase{5, 1, 2, "CrouchWalk"}));

}  // namespace
}  // namespace vellmark_test
