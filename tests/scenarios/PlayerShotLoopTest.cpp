// The whole cycle with real arrows on the real game scene: the player aims
// its view at the location's enemy through the location's view limiter,
// shoots until the enemy falls, and the clear sends it on to the next cover.
#include "PlayerScene.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/time/Time.h"
#include "gameplay/camera/CameraFollow.h"
#include "engine/core/MonoBehaviour.h"
#include "gameplay/input/RotateLimited.h"
#include "gameplay/player/PlayerModel.h"

namespace vellmark_test {
namespace {

using engine::Vector2;
using engine::Vector3;
using Vellmark::PlayerState;

constexpr Vector2 kOnButton{870, 390};

class PlayerShotLoopTest : public PlayerScene {
protected:
    // Turns the location's view so the camera, and with it the aim, points
    // from the bow hand at the enemy's chest; a few corrections as the camera eases round.
    void AimAt(Vellmark::Enemy& enemy) {
        Vellmark::Player& p = *player();
        RotateLimited& view = *p.location->rotateLimited.get();
        engine::Transform& cam = gm()->cameraFollow->transform();
        for (int i = 0; i < 4; ++i) {
            const Vector3 hand = p.location->locationType == Vellmark::LocationType::RightCorner
                                     ? p.playerModel->handRight->position()
                                     : p.playerModel->handLeft->position();
            const Vector3 want = (enemy.transform().position() + Vector3(0, 1.1f, 0) - hand).normalized();
            const Vector3 f = cam.forward();
            const float yaw = Vector3::SignedAngle(Vector3(f.x, 0, f.z), Vector3(want.x, 0, want.z), Vector3::up());
            const float pitch = (std::asin(want.y) - std::asin(f.y)) * engine::Mathf::Rad2Deg;
            view.rotationInputX += yaw;
            view.rotationInputY -= pitch;
            StepSeconds(0.4);
        }
    }
    // Shoots at `enemy` until it falls (at most `arrows`); true when it fell.
    bool ShootUntilDown(Vellmark::Enemy& enemy, int arrows, const std::function<void()>& onRelease = {}) {
        Vellmark::Player& p = *player();
        for (int i = 0; i < arrows && !enemy.isDead; ++i) {
            if (!WaitForState(PlayerState::Cover, 5.0)) return false;
            finger->Now().Press(kOnButton).Hold(400);
            if (!StepUntil([&] { return p.lerpValue3 >= 1.0f; }, 3.0)) return false;
            AimAt(enemy);
            finger->Now().Release();
            if (onRelease) onRelease();
            // The flight and the fall take a moment (ten times more under the death camera).
            StepUntil([&] { return enemy.isDead; }, 2.0);
        }
        return enemy.isDead;
    }
};

TEST_F(PlayerShotLoopTest, ArrowsFellTheLocationsEnemyAndThePlayerMovesOn) {
    StartLevel(0);
    ASSERT_TRUE(WaitForState(PlayerState::Cover, 30.0));
    ASSERT_TRUE(StepUntil([&] { return gm()->aimController->activeSelf(); }, 2.0));
    Vellmark::Player& p = *player();
    Vellmark::Location& here = location(0);
    ASSERT_EQ(here.enemies.size(), 1u);
    Vellmark::Enemy& enemy = *here.enemies[0].get();
    int shots = 0;
    while (!enemy.isDead && shots < 6) {
        ASSERT_TRUE(WaitForState(PlayerState::Cover, 5.0));
        finger->Now().Press(kOnButton).Hold(400);
        ASSERT_TRUE(StepUntil([&] { return p.lerpValue3 >= 1.0f; }, 3.0));
        AimAt(enemy);
        finger->Now().Release();
        ++shots;
        ASSERT_TRUE(StepUntil([&] { return p.numberOfUsedArrowsAndBullet == shots; }, 1.0));
        StepSeconds(1.0);
    }
    EXPECT_TRUE(enemy.isDead) << "after " << shots << " arrows, " << p.numberOfHits << " hits";
    EXPECT_GE(p.numberOfHits, 1);
    ASSERT_TRUE(StepUntil([&] { return p.location.get() == &location(1); }, 5.0)) << "the clear did not move it on";
    EXPECT_FALSE(gm()->aimController->activeSelf());
    EXPECT_TRUE(WaitForState(PlayerState::Move, 3.0));
}

// Counts the death cameras and the wins.
class EndWatcher : public engine::MonoBehaviour {
public:
    int deathCams = 0, wins = 0;
    float slowest = 1.0f;
    void OnDeathCam(engine::Transform*, float) { ++deathCams; }
    void OnWin(LevelCompletedData) { ++wins; }
    void Update() override { slowest = std::min(slowest, engine::Time::timeScale()); }
};

TEST_F(PlayerShotLoopTest, TheLastKillOfTheLevelRunsTheDeathCameraAndWins) {
    StartLevel(0);
    for (auto& e : location(0).enemies) engine::Destroy(e->gameObject());
    auto& w = Create("Watcher").AddComponent<EndWatcher>();
    gm()->DeathCamera.Add(&w, &EndWatcher::OnDeathCam);
    gm()->LevelCompleted.Add(&w, &EndWatcher::OnWin);
    Vellmark::Location& last = location(1);
    ASSERT_TRUE(StepUntil([&] { return player()->location.get() == &last && gm()->aimController->activeSelf(); }, 60.0));
    ASSERT_EQ(last.enemies.size(), 2u);
    ASSERT_TRUE(ShootUntilDown(*last.enemies[0].get(), 6)) << "the first enemy did not fall";
    EXPECT_EQ(w.deathCams, 0) << "one enemy still stands";
    Vellmark::Enemy& second = *last.enemies[1].get();
    ASSERT_TRUE(ShootUntilDown(second, 6)) << "the last enemy did not fall";
    EXPECT_EQ(w.deathCams, 1);
    EXPECT_FLOAT_EQ(w.slowest, 0.1f);
    ASSERT_TRUE(StepUntil([&] { return w.wins == 1; }, 10.0));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(gm()->cameraFollow->isDeathCamOn) << "held until the next level is asked for";
}

}  // namespace
}  // namespace vellmark_test
