// Aiming's edge cases on the real game scene: short taps, the danger meter,
// the stick's limits, one arrow per release, the frozen aim under the death
// camera, and the input handlers a player leaves behind when it dies aiming.
#include "PlayerScene.h"

#include "engine/math/Vector3.h"
#include "engine/time/Time.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/hud/DangerBar.h"
#include "gameplay/input/AimButtonPanel.h"
#include "gameplay/input/AimTriggerButton.h"
#include "gameplay/input/Joystick.h"
#include "gameplay/player/PlayerModel.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace vellmark_test {
namespace {

using engine::Vector2;
using engine::Vector3;
using Vellmark::PlayerState;

constexpr Vector2 kOnButton{870, 390};

class PlayerAimEdgeTest : public PlayerScene {
protected:
    float meter() const { return gm()->dangerBar->value(); }
    bool ButtonShown() const { return gm()->aimButtonPanel->aimTriggerButton->gameObject().activeInHierarchy(); }
    int Alive(const Vellmark::Location& l) const {
        int n = 0;
        for (const auto& e : l.enemies) n += e && !e->isDead ? 1 : 0;
        return n;
    }
};

TEST_F(PlayerAimEdgeTest, ATapBeforeTheNockGoesStraightBackToCover) {
    ReachFirstCover();
    Vellmark::Player& p = *player();
    gm()->dangerBar->SetValue(0.5f);
    finger->Now().Press(kOnButton).Hold(1).Release();
    StepFrames(1);
    ASSERT_EQ(p.playerState, PlayerState::Aim);
    EXPECT_FALSE(p.holding);
    // The release comes in the next frame, and the frame after it is back in cover.
    StepFrames(2);
    EXPECT_EQ(p.playerState, PlayerState::Cover);
    EXPECT_FALSE(p.holding);
    EXPECT_FALSE(p.arrow);
    EXPECT_TRUE(ButtonShown());
    EXPECT_FLOAT_EQ(meter(), 0.0f);
    EXPECT_TRUE(p.firstAim);
}

TEST_F(PlayerAimEdgeTest, DangerMeterFillsOnlyWhileFullyLeanedOutAfterAnEnemyFired) {
    ReachFirstCover();
    Vellmark::Player& p = *player();
    Vellmark::Location& here = location(0);
    finger->Now().Press(kOnButton).MoveTo(kOnButton + Vector2(-20, 0), 4).Hold(400).Release();
    StepFrames(1);
    // Fully leaned out, but no enemy has fired: nothing.
    ASSERT_TRUE(StepUntil([&] { return p.lerpValue2 > 0.99f; }, 1.0));
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(meter(), 0.0f);
    // An enemy fires: 0.16 per second for each living enemy.
    p.EnemyShootPoint();
    ASSERT_GE(Alive(here), 1);
    for (int alive = Alive(here); alive >= 1; --alive) {
        const float before = meter();
        StepSeconds(1.0);
        EXPECT_NEAR(meter() - before, 0.16f * static_cast<float>(alive), 0.01f) << alive << " alive";
        if (alive > 1) {
            for (auto& e : here.enemies)
                if (e && !e->isDead) {
                    e->isDead = true;
                    break;
                }
        }
    }
    // After the release: no more filling, and the return to cover empties it.
    ASSERT_TRUE(StepUntil([&] { return p.numberOfUsedArrowsAndBullet > 0; }, 10.0));
    const float atRelease = meter();
    StepFrames(10);
    EXPECT_LE(meter(), atRelease);
    ASSERT_TRUE(WaitForState(PlayerState::Cover, 2.0));
    EXPECT_FLOAT_EQ(meter(), 0.0f);
    EXPECT_TRUE(p.inDanger) << "danger lasts until the walk on";
}

TEST_F(PlayerAimEdgeTest, TheStickTurnsTheAimAnglesWithinFiftyDegrees) {
    ReachFirstCover();
    Vellmark::Player& p = *player();
    // Far to the upper right, held for seconds.
    finger->Now().Press(kOnButton).MoveTo(kOnButton + Vector2(400, 400), 4).Hold(300).Release();
    StepSeconds(3.0);
    const Vector3 r = p.playerModel->rotation;
    EXPECT_FLOAT_EQ(r.y, 50.0f);
    EXPECT_FLOAT_EQ(std::abs(r.z), 50.0f);
}

TEST_F(PlayerAimEdgeTest, TwoArmingEventsInOneDrawStillLooseOneArrowPerRelease) {
    ReachFirstCover();
    Vellmark::Player& p = *player();
    const int othersOnRelease = Vellmark::InputManager::ClickedUp.count();  // the joystick's
    finger->Now().Press(kOnButton).Hold(60).Release();
    ASSERT_TRUE(StepUntil([&] { return p.canRotateModel; }, 2.0)) << "never armed";
    // The draw clip raises its arming event a second time.
    p.playerModel->PlayerCanAim();
    ASSERT_TRUE(StepUntil([&] { return p.numberOfUsedArrowsAndBullet > 0; }, 2.0));
    StepFrames(2);
    EXPECT_EQ(p.numberOfUsedArrowsAndBullet, 1);
    EXPECT_EQ(Vellmark::InputManager::ClickedUp.count(), othersOnRelease) << "a shot is still subscribed";
    // The next full aim and release is one more arrow.
    ASSERT_TRUE(WaitForState(PlayerState::Cover, 2.0));
    finger->Now().Press(kOnButton).Hold(60).Release();
    ASSERT_TRUE(StepUntil([&] { return p.numberOfUsedArrowsAndBullet > 1; }, 3.0));
    StepFrames(2);
    EXPECT_EQ(p.numberOfUsedArrowsAndBullet, 2);
}

TEST_F(PlayerAimEdgeTest, ALetGoRightAfterTheArmingLeavesNothingOnTheScreenAndTheNextDrawShoots) {
    ReachFirstCover();
    Vellmark::Player& p = *player();
    auto lineShown = [&] { return p.lineRenderer->enabled(); };
    auto markerShown = [&] { return p.particleSystemHit()->gameObject().activeInHierarchy(); };
    auto markerOnEnemy = [&] { return p.ParticleSystemHitMaterial->GetColor("_FaceColor").a > 0.0f; };
    // A full aim and shot draws a trajectory.
    finger->Now().Press(kOnButton).Hold(80).Release();
    ASSERT_TRUE(StepUntil([&] { return p.numberOfUsedArrowsAndBullet == 1; }, 3.0));
    ASSERT_TRUE(WaitForState(PlayerState::Cover, 2.0));
    // Say that drawing ended on an enemy: the marker is left white.
    p.ParticleSystemHitMaterial->SetColor("_FaceColor", engine::Color(1, 1, 1, 1));

    // The next draw arms before its trajectory is drawn; the line shows the
    // last one, the marker claims nothing.
    finger->Now().Press(kOnButton);
    ASSERT_TRUE(StepUntil([&] { return p.canRotateModel; }, 2.0)) << "never armed";
    ASSERT_LE(p.lerpValue3, 0.2f) << "the trajectory was drawn already";
    EXPECT_TRUE(lineShown());
    EXPECT_TRUE(markerShown());
    EXPECT_FALSE(markerOnEnemy()) << "the marker shows the hit of the last drawing";
    // Let go at once: back in cover at once, with nothing of the aim left.
    finger->Now().Release();
    ASSERT_TRUE(WaitForState(PlayerState::Cover, 1.0));
    StepSeconds(1.0);  // the shot clip runs out
    EXPECT_EQ(p.playerState, PlayerState::Cover);
    EXPECT_FALSE(lineShown()) << "the trajectory stays on the screen in cover";
    EXPECT_FALSE(markerShown()) << "the hit marker stays on the screen in cover";
    EXPECT_TRUE(ButtonShown());
    // And the next draw arms, draws and shoots as ever.
    finger->Now().Press(kOnButton).Hold(80).Release();
    ASSERT_TRUE(StepUntil([&] { return p.lerpValue3 > 0.5f; }, 2.0));
    EXPECT_TRUE(lineShown()) << "the next draw never armed";
    EXPECT_TRUE(markerShown());
    EXPECT_TRUE(StepUntil([&] { return p.numberOfUsedArrowsAndBullet == 3; }, 3.0))
        << "no arrow can be loosed at this cover spot any more";
}

TEST_F(PlayerAimEdgeTest, UnderTheDeathCameraTheAimHoldsStill) {
    ReachFirstCover();
    Vellmark::Player& p = *player();
    finger->Now().Press(kOnButton).Hold(200).Release();
    StepFrames(20);
    gm()->cameraFollow->isDeathCamOn = true;
    const float draw = p.lerpValue, lean = p.lerpValue2, line = p.lerpValue3;
    const Vector3 target = gm()->cameraFollow->target;
    StepFrames(30);
    EXPECT_EQ(p.lerpValue, draw);
    EXPECT_EQ(p.lerpValue2, lean);
    EXPECT_EQ(p.lerpValue3, line);
    EXPECT_EQ(gm()->cameraFollow->target, target);
}

TEST_F(PlayerAimEdgeTest, HandlersOfAPlayerThatDiedAimingDoNothingAfterTheReload) {
    ReachFirstCover();
    Vellmark::Player& p = *player();
    finger->Now().Press(kOnButton).Hold(60);
    ASSERT_TRUE(StepUntil([&] { return p.canRotateModel; }, 2.0));
    const int holdHandlers = Vellmark::InputManager::ClickHold.count();
    const int upHandlers = Vellmark::InputManager::ClickedUp.count();
    ASSERT_GE(holdHandlers, 1);
    p.Hit(p.health);
    const engine::Ref<Vellmark::GameManager> before(gm());
    ASSERT_TRUE(StepUntil([&] { return !before && gm() != nullptr && player() != nullptr; }, 5.0));
    // The old player's handlers are gone with it: holding and releasing on the new
    // scene reaches nothing of it, and the new player is not aiming.
    EXPECT_EQ(Vellmark::InputManager::ClickHold.count(), holdHandlers - 1);
    EXPECT_LT(Vellmark::InputManager::ClickedUp.count(), upHandlers);
    finger->Now().Press({300, 1200}).Hold(30).Release();
    StepFrames(40);
    EXPECT_EQ(player()->numberOfUsedArrowsAndBullet, 0);
    EXPECT_NE(player()->playerState, PlayerState::Aim);
    for (const auto& e : log().entries())
        if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.message;
}

}  // namespace
}  // namespace vellmark_test
