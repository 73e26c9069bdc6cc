// The shot's half of the player: the sampled curve, the flight along it and
// the judgement of what it struck: counters, damage, the enemies' events and
// the death camera at the level's last kill (never for a corpse).
#include <gtest/gtest.h>

#include <vector>

#include "../fixtures/CombatScene.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "gameplay/common/Surface.h"
#include "gameplay/enemy/Helmet.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/weapons/Arrow.h"
#include "gameplay/weapons/Bow.h"

using engine::Vector3;
using Vellmark::Enemy;
using Vellmark::EnemyBehaviourType;
using Vellmark::SurfaceType;

namespace {

// A level of two locations and a player whose bow does 50 damage, with handlers that count what
// the game manager raises. Tests either call the player's judgement directly through Arrive and
// Detect or, in ArrowFlightTest, let an arrow fly.
class PlayerShotTest : public vellmark_test::CombatScene {
protected:
    PlayerShotTest() : first(MakeLocation("First")), last(MakeLocation("Last")) {
        engine::GameObject& levelObject = Create("Level");
        level = &levelObject.AddComponent<Vellmark::GameLevel>();
        // The order matters: the death camera tests depend on `last` being the final entry and
        // `first` not.
        level->locations = {&first, &last};
        gm->SetCurrentLevel(level);
        player = gm->player.get();
        player->gameManager = gm;
        engine::GameObject& bowObject = Create("Bow", &player->transform());
        auto& bow = bowObject.AddComponent<Vellmark::Bow>();
        // The damage figures below build on this: a body hit costs 50 and a head hit 150.
        bow.damage = 50;
        player->bows.emplace_back(&bow);
        gm->DeathCamera.Add(engine::EventKey(this), [this](engine::Transform*, float t) {
            ++deathCameras;
            deathCameraTime = t;
        });
        gm->SilentHit.Add(engine::EventKey(this), [this](Enemy* e) { silentHits.push_back(e); });
        gm->AlertEnemies.Add(engine::EventKey(this), [this] { ++alarms; });
    }

    // The surface of a body part, and a ray hit on it.
    Vellmark::Surface* SurfaceOf(Enemy& e, std::string_view bone) {
        // Null when the enemy has no such part. HitOn dereferences the part without a check, so
        // the bone passed to Arrive or Detect has to exist.
        engine::Collider* c = Part(e, bone);
        return c != nullptr ? c->GetComponent<Vellmark::Surface>() : nullptr;
    }
    engine::RaycastHit HitOn(Enemy& e, std::string_view bone) {
        engine::RaycastHit hit;
        hit.collider = Part(e, bone);
        hit.transform = &hit.collider->transform();
        // The part's own position stands in for a contact point, as no ray is cast.
        hit.point = hit.collider->transform().position();
        return hit;
    }
    // Judged as an arrow's arrival does it.
    void Arrive(Enemy& e, std::string_view bone) {
        engine::RaycastHit hit = HitOn(e, bone);
        player->HitDone(SurfaceOf(e, bone), hit, engine::Quaternion::identity(), Vector3(0, 0, 1));
    }
    // Returns whether the player judged the hit to be the level's last kill. The 2.5 is the time
    // that the DeathCamera event hands on to its listeners.
    bool Detect(Enemy& e, std::string_view bone) {
        engine::RaycastHit hit = HitOn(e, bone);
        return player->HitDetected(SurfaceOf(e, bone), hit, &player->transform(), 2.5f);
    }

    Vellmark::Location& first;
    Vellmark::Location& last;
    Vellmark::GameLevel* level = nullptr;
    Vellmark::Player* player = nullptr;
    int deathCameras = 0;
    float deathCameraTime = 0.0f;
    int alarms = 0;
    std::vector<Enemy*> silentHits;
};

// The curve is a quadratic Bezier from h to e with control point c. At t = 0.5 the weights are
// 0.25, 0.5 and 0.25, so y = 0.25 + 2.5 + 0.25 = 3 and z = 2.5 + 2.5 = 5.
TEST_F(PlayerShotTest, TheCurveIsSampledAtTenthsAndStopsShortOfItsEnd) {
    const Vector3 h(0, 1, 0), c(0, 5, 5), e(0, 1, 10);
    EXPECT_EQ(Vellmark::Player::GetPoint(0.0f, h, c, e), h);
    EXPECT_EQ(Vellmark::Player::GetPoint(1.0f, h, c, e), e);
    EXPECT_EQ(Vellmark::Player::GetPoint(2.0f, h, c, e), e) << "t is clamped";
    const Vector3 mid = Vellmark::Player::GetPoint(0.5f, h, c, e);
    EXPECT_FLOAT_EQ(mid.y, 3.0f);
    EXPECT_FLOAT_EQ(mid.z, 5.0f);
    player->sectionCount = 10;
    player->CreatePositions(h, c, e);
    ASSERT_EQ(player->trajectory.size(), 10u);
    // Ten sections give t = 0, 0.1 and so on up to 0.9, so the last sample lies at z = 9 and the
    // end at z = 10 is not stored.
    EXPECT_EQ(player->trajectory[9], Vellmark::Player::GetPoint(0.9f, h, c, e));
}

TEST_F(PlayerShotTest, TheControlPointRisesMostWhileTheBlendIsLow) {
    const Vector3 h(0, 0, 0), e(0, 0, 10);
    player->lerpValue3 = 0.2f;
    EXPECT_NEAR(player->CenterPoint(h, e).y, 2.4f + 10.0f / 6.0f, 1e-4f);
    player->lerpValue3 = 1.0f;
    EXPECT_NEAR(player->CenterPoint(h, e).y, 1.0f / 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(player->CenterPoint(h, e).z, 5.0f);
}

TEST_F(PlayerShotTest, ALineThroughAWallIsCutThereAndTheMarkerSitsJustInFront) {
    engine::GameObject& wall = Create("Wall");
    wall.transform().SetPosition({0, 1, 5});
    wall.AddComponent<engine::BoxCollider>().SetSize({4, 4, 0.5f});
    // The wall was moved after its creation and no frame is stepped, so the physics side has to be
    // told of the new pose before the line is tested against it.
    engine::Physics::SyncTransforms();
    player->sectionCount = 10;
    // With the control point midway on a straight line, the samples lie at z = 0, 1, 2 and so on.
    // The wall's front face is at 5 - 0.25 = 4.75, so the samples at 0 to 4 are kept and the cut
    // adds a sixth point.
    player->CreatePositions({0, 1, 0}, {0, 1, 5}, {0, 1, 10});
    ASSERT_EQ(player->positionsForLineRenderer.size(), 6u);
    EXPECT_NEAR(player->positionsForLineRenderer.back().z, 4.75f, 1e-4f);
}

// One row of the judgement table. damageTaken is subtracted from a health of 200, and silentHit
// says whether the latest SilentHit event named the target.
struct JudgeCase {
    const char* name;
    EnemyBehaviourType behaviour;
    bool helmeted;
    const char* bone;  // "Helmet" for the helmet
    int hits, headshots;
    int damageTaken;
    int alarms;
    bool silentHit;
};

class Judge : public PlayerShotTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(Judge, TheArrivalBySurface) {
    const JudgeCase& c = GetParam();
    Enemy& target = AddEnemy(first, "Target", {0, 0, 10}, c.behaviour);
    target.helmeted = c.helmeted;
    // More than the 150 of a head hit, so the target outlives every row and the exact damage can
    // be read off its health.
    target.health = 200;
    AddEnemy(first, "Witness", {4, 0, 10});
    // Spots for both: the alarmed hide, and an attack's own alarm stays out of the count.
    AddHideSpot(first, {0, 0, 14});
    AddHideSpot(first, {4, 0, 14});
    player->location = &first;
    StepFrames(1);
    gm->LocationActivated.Raise(&first);
    // Activating the location may raise alarms of its own; from here on only those of the arrival
    // count.
    alarms = 0;
    // The helmet has a collider and a Surface of its own, so the hit is built by hand instead of
    // through the body part lookup.
    if (std::string_view(c.bone) == "Helmet") {
        Vellmark::Helmet* helmet = target.helmet.get();
        ASSERT_NE(helmet, nullptr);
        engine::RaycastHit hit;
        hit.collider = helmet->collider;
        hit.transform = &helmet->transform();
        hit.point = helmet->transform().position();
        player->HitDone(helmet->GetComponent<Vellmark::Surface>(), hit, engine::Quaternion::identity(), Vector3(0, 0, 1));
        EXPECT_FALSE(helmet->gameObject().activeSelf()) << "the helmet breaks";
    } else {
        Arrive(target, c.bone);
    }
    EXPECT_EQ(player->numberOfHits, c.hits);
    EXPECT_EQ(player->numberOfHeadshots, c.headshots);
    EXPECT_EQ(target.health, 200 - c.damageTaken);
    EXPECT_EQ(alarms, c.alarms);
    // The empty check comes first because back() on an empty vector is undefined.
    EXPECT_EQ(!silentHits.empty() && silentHits.back() == &target, c.silentHit);
}

// A head hit counts in both tallies. Body and head hits raise the alarm as well as a silent hit; a
// helmet hit raises just one of the two, chosen by whether the wearer patrols.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, Judge,
    ::testing::Values(JudgeCase{"ABodyCountsAHit", EnemyBehaviourType::Idle, false, "Spine", 1, 0, 50, 1, true},
                      JudgeCase{"AHeadCountsAHitAndAHeadshot", EnemyBehaviourType::Idle, false, "Head", 1, 1, 150, 1, true},
                      JudgeCase{"AHelmetOnAPatrollerAlertsAll", EnemyBehaviourType::Patrol, true, "Helmet", 0, 0, 0, 1, false},
                      JudgeCase{"AHelmetOnAnyOtherIsASilentHit", EnemyBehaviourType::Idle, true, "Helmet", 0, 0, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerShotTest, TheKillOfTheLastStandingEnemyOfTheLastLocationRaisesTheDeathCamera) {
    Enemy& a = AddEnemy(last, "A", {0, 0, 10});
    Enemy& b = AddEnemy(last, "B", {3, 0, 10});
    player->location = &last;
    StepFrames(1);
    // The shot would be deadly, yet a second enemy stands, so it is not the last kill.
    EXPECT_FALSE(Detect(a, "Head")) << "two are alive";
    // Detect is only the judgement of a hit; this call is what takes A out of the fight.
    a.Hit(Part(a, "Head"), 100, true, Vector3(0, 0, 1));
    EXPECT_FALSE(Detect(b, "Spine")) << "a body hit of 50 leaves 50";
    EXPECT_TRUE(Detect(b, "Head"));
    // One event over all three Detect calls: the two refused ones raised nothing.
    EXPECT_EQ(deathCameras, 1);
    EXPECT_FLOAT_EQ(deathCameraTime, 2.5f);
    EXPECT_FALSE(b.enemyModel->animator->enabled()) << "the body freezes in its pose";
}

TEST_F(PlayerShotTest, AHitOnACorpseIsNeverTheLastKill) {
    Enemy& dead = AddEnemy(last, "Dead", {0, 0, 10});
    AddEnemy(last, "Alive", {3, 0, 10});
    player->location = &last;
    StepFrames(1);
    dead.Hit(Part(dead, "Head"), 100, true, Vector3(0, 0, 1));
    // Shows that the count of the living alone would allow the camera, so the refusal below must
    // come from the target being dead already.
    ASSERT_TRUE(player->IsLastStandingEnemy());
    EXPECT_FALSE(Detect(dead, "Head"));
    EXPECT_EQ(deathCameras, 0);
}

// Same deadly shot at a lone enemy, but `first` is not the final entry of the level's locations.
TEST_F(PlayerShotTest, TheSameKillAtAnyOtherLocationRaisesNoDeathCamera) {
    Enemy& only = AddEnemy(first, "Only", {0, 0, 10});
    player->location = &first;
    StepFrames(1);
    EXPECT_FALSE(Detect(only, "Head"));
    EXPECT_EQ(deathCameras, 0);
}

// Takes one arrow out of the manager's pool and gives it to the player. Both are made active here,
// before a test starts ArrowFly on the player.
class ArrowFlightTest : public PlayerShotTest {
protected:
    ArrowFlightTest() {
        player->gameObject().SetActive(true);
        // The pool hands out the GameItem base. The result is used unchecked on the next line, so
        // the configured arrow template has to carry an Arrow.
        arrow = dynamic_cast<Vellmark::Arrow*>(gm->arrowPooler().GetItem());
        arrow->gameObject().SetActive(true);
        player->arrow = arrow;
    }
    Vellmark::Arrow* arrow = nullptr;
};

TEST_F(ArrowFlightTest, AReleaseBeforeAnyTrajectoryFliesNothingAndIsNotCounted) {
    player->trajectory.clear();
    player->StartCoroutine(player->ArrowFly());
    // Long enough for the pool's delayed return, which takes two seconds.
    StepSeconds(2.5);
    EXPECT_EQ(player->numberOfUsedArrowsAndBullet, 0);
    EXPECT_EQ(gm->arrowPooler().availableItems().size(), 1u) << "the arrow went back to its pool";
}

TEST_F(ArrowFlightTest, AnEmptySkyIsFlownToTheLastPointInTheFirstSegmentsTime) {
    player->trajectory = {{0, 1, 0}, {0, 1, 1}, {0, 1, 3}, {0, 1, 6}};
    player->StartCoroutine(player->ArrowFly());
    // No frame has been stepped yet, so the arrow is counted as soon as the coroutine starts.
    EXPECT_EQ(player->numberOfUsedArrowsAndBullet, 1);
    // Three segments of 1 / 50 s each, whatever their lengths.
    StepSeconds(3.0 / 50.0 + 0.04);
    EXPECT_LT((arrow->transform().position() - Vector3(0, 1, 6)).magnitude(), 1e-3f);
    EXPECT_EQ(arrow->transform().parent(), nullptr);
}

TEST_F(ArrowFlightTest, AnArrowWhoseTargetGoesDuringItsLastSegmentStaysUnparented) {
    engine::GameObject& crate = Create("Crate");
    crate.transform().SetPosition({0, 1, 10});
    crate.AddComponent<engine::BoxCollider>().SetSize({2, 2, 2});
    crate.AddComponent<Vellmark::Surface>().surfaceType = SurfaceType::Wood;
    engine::Physics::SyncTransforms();
    player->trajectory = {{0, 1, 0}, {0, 1, 20}};
    player->StartCoroutine(player->ArrowFly());
    // Two frames put the arrow in the air but not yet at its target, so the crate found at the
    // start of the segment is gone when the segment ends.
    StepFrames(2);
    engine::Destroy(crate);
    StepSeconds(0.5);
    EXPECT_EQ(arrow->transform().parent(), nullptr);
    // The crate's near face is at z = 9, and a tenth of the 20 unit segment adds 2, which makes
    // 11.
    EXPECT_LT((arrow->transform().position() - Vector3(0, 1, 11)).magnitude(), 1e-3f)
        << "it still finished its segment a tenth beyond the hit point";
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(ArrowFlightTest, AnArrowSticksToWhatItStrikes) {
    engine::GameObject& crate = Create("Crate");
    crate.transform().SetPosition({0, 1, 10});
    crate.AddComponent<engine::BoxCollider>().SetSize({2, 2, 2});
    crate.AddComponent<Vellmark::Surface>().surfaceType = SurfaceType::Wood;
    engine::Physics::SyncTransforms();
    player->trajectory = {{0, 1, 0}, {0, 1, 20}};
    player->StartCoroutine(player->ArrowFly());
    // At 50 units a second even the full 20 units take only 0.4 s, so the flight is over by now.
    StepSeconds(0.5);
    EXPECT_EQ(arrow->transform().parent(), &crate.transform());
}

}  // namespace
