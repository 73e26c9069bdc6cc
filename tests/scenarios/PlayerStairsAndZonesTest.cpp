// The authored stairs and walking zones of real levels, as the walking player
// meets them: the camera rises behind it on the stairs, the body follows the
// steps' height, and each zone switches the walking style while inside.
#include "PlayerScene.h"

#include <ostream>

#include "content/ContentLayers.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/time/Time.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/player/PlayerModel.h"
#include "gameplay/player/Zone.h"

namespace vellmark_test {
namespace {

using engine::Vector3;
using Vellmark::PlayerState;

// Walks the player through levels frame by frame and checks what stairs and zones do to its
// height, the camera offset and the walking style. The parameterised tests start authored levels
// and latch flags while polling, since stairs and zones are passed before the loops end. The plain
// tests first reach cover; one then builds zones of its own and moves the player between them by
// hand, the other follows an animator layer after a hit. Styles are read back from the animator's
// LocomotionInt, where 0 is plain walking.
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
    // Ends when the walk does, or at 40 s so that a stuck player cannot hang the test; the Cover
    // assertion below then fails.
    while (p.playerState == PlayerState::Move && engine::Time::time() < 40.0f) {
        StepFrames(1);
        highest = std::max(highest, p.transform().position().y);
        if (p.stairs) {
            onStairs = true;
            const Vector3 offset = gm()->cameraFollow->offset;
            // The offset counts only in frames with the stairs flag set, so the rise must be
            // complete before the player leaves them; 3.9 would not do.
            if (std::abs(offset.y - 4.0f) < 1e-4f) raised = true;
        }
    }
    EXPECT_TRUE(onStairs) << "the walk never entered the stair volume";
    EXPECT_TRUE(raised) << "the camera offset never rose to 4 up on the stairs";
    // Uses the peak of the walk, not its last height, so a descent after the landing does not
    // matter: a rise of 0.85 to 1.15 passes.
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

// GoogleTest finds this by argument-dependent lookup, so it has to stay in ZoneCase's namespace.
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << "level " << c.level << ", " << c.state; }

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
    // Zone 0 ends at 18 + 0 + 5 = 23 and is walked to 24, zone 1 ends at 18 + 28 + 5 = 51 and is
    // walked to 52; the extra unit leaves room to see the style go back.
    while (p.transform().position().z < zoneEnd + 1.0f && engine::Time::time() < 120.0f) {
        StepFrames(1);
        const int style = animator.GetInteger("LocomotionInt");
        if (style == c.style) styled = true;
        if (styled && animator.GetCurrentAnimatorStateInfo(0).IsName(c.state)) played = true;
        // Needs styled first, since the style is also 0 on the way to the zone.
        if (styled && style == 0) left = true;
    }
    EXPECT_TRUE(styled);
    EXPECT_TRUE(played) << c.state << " never played";
    EXPECT_TRUE(left) << "leaving the zone goes back to walking";
    EXPECT_EQ(animator.GetInteger("LocomotionInt"), 0);
}

INSTANTIATE_TEST_SUITE_P(Zones, PlayerZoneTest,
                         ::testing::Values(ZoneCase{0, 0, 1, "StealthWalk"}, ZoneCase{5, 1, 2, "CrouchWalk"}),
                         [](const ::testing::TestParamInfo<ZoneCase>& info) {
                             // Gives Level0StealthWalk and Level5CrouchWalk; GoogleTest wants
                             // unique suffixes of letters, digits and underscores.
                             return "Level" + std::to_string(info.param.level) + info.param.state;
                         });


class PlayerBodyTest : public PlayerScene {
protected:
    Vellmark::Zone& ZoneAt(Vector3 center, Vector3 size, Vellmark::ZoneType type) {
        engine::GameObject& go = Create("Zone");
        go.SetLayer(vellmark::content::ContentLayers::Trigger);
        go.transform().SetPosition(center);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(true);
        auto& zone = go.AddComponent<Vellmark::Zone>();
        zone.zoneType = type;
        return zone;
    }
    int style() const { return player()->playerModel->animator->GetInteger("LocomotionInt"); }
};

TEST_F(PlayerBodyTest, ZonesSetTheStyleForThePlayerOnlyAndAnyExitGoesBackToWalking) {
    ReachFirstCover();
    Vellmark::Player& p = *player();
    const Vector3 here = p.transform().position();
    const Vector3 away = here + Vector3(0, 0, -30);
    p.transform().SetPosition(away);
    StepFrames(2);
    // A wide stealth zone with a crouch zone inside it, ten metres ahead.
    const Vector3 centre = away + Vector3(0, 1, 10);
    ZoneAt(centre, {10, 2, 10}, Vellmark::ZoneType::StealthZone);
    ZoneAt(centre + Vector3(0, 0, 2), {2, 2, 2}, Vellmark::ZoneType::CrouchZone);
    // Something that is not the player walks into both: nothing changes.
    engine::GameObject& crate = Create("Crate");
    // The crate shares the player's layer and has a capsule, so the check shows that the layer
    // alone does not make a zone react.
    crate.SetLayer(vellmark::content::ContentLayers::Player);
    crate.AddComponent<engine::CapsuleCollider>().SetRadius(0.3f);
    crate.transform().SetPosition(centre + Vector3(0, 0, 2));
    StepFrames(2);
    EXPECT_EQ(style(), 0);
    engine::Destroy(crate);
    struct Step {
        Vector3 at;
        int style;
    };
    // Measured from the centre, z -3 lies in the wide zone alone and 2 in both. Going from 2 back
    // to -3 expects 0, not 1: leaving the inner zone resets the style, and the player, still
    // inside the wide one, does not enter it again. Only after a trip out to -10 does -3 give 1
    // once more. The -1 in y undoes the centre's lift and keeps the player at its own height.
    for (const Step s : {Step{centre + Vector3(0, -1, -3), 1}, Step{centre + Vector3(0, -1, 2), 2},
                         Step{centre + Vector3(0, -1, -3), 0}, Step{away, 0}, Step{centre + Vector3(0, -1, -3), 1},
                         Step{away, 0}}) {
        p.transform().SetPosition(s.at);
        StepFrames(2);
        EXPECT_EQ(style(), s.style) << "at z " << s.at.z - centre.z;
    }
}

TEST_F(PlayerBodyTest, AHitFlinchHoldsItsLayerLowAndFadesItOutOnLeaving) {
    ReachFirstCover();
    Vellmark::Player& p = *player();
    engine::Animator& animator = *p.playerModel->animator.get();
    constexpr int kFlinchLayer = 3;
    p.Hit(1);
    StepFrames(6);  // past the short blend into it
    ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(kFlinchLayer).IsName("Flinch"));
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(kFlinchLayer), 0.2f);
    ASSERT_TRUE(StepUntil([&] { return animator.GetCurrentAnimatorStateInfo(kFlinchLayer).IsName("Empty"); }, 1.0));
    StepFrames(1);
    const float justAfter = animator.GetLayerWeight(kFlinchLayer);
    // One frame after the flinch ends the weight must still be above 0, so a layer that drops at
    // once fails here; about 0.55 s later it must have reached 0.
    EXPECT_GT(justAfter, 0.0f);
    EXPECT_LE(justAfter, 0.2f);
    StepSeconds(0.25);
    const float halfway = animator.GetLayerWeight(kFlinchLayer);
    EXPECT_LT(halfway, justAfter);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(kFlinchLayer), 0.0f);
}

}  // namespace
}  // namespace vellmark_test
