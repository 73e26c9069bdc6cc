// The enemy's body side: arrow damage with the headshot multiplier, the
// killing hit and hits on the corpse, the bodies taken by type and released
// after use, the rifle's magazine, the parts given back at level end, the
// location cleared at its last death, and the helmet and health bar that move
// on to other enemies.
#include <gtest/gtest.h>

#include "../fixtures/CombatScene.h"
#include "engine/animation/Animator.h"
#include "gameplay/common/Surface.h"
#include "gameplay/enemy/Helmet.h"
#include "gameplay/hud/EnemyHealthBar.h"
#include "gameplay/weapons/Gun.h"
#include "gameplay/weapons/Rifle.h"

using Vellmark::Enemy;
using Vellmark::EnemyModel;
using Vellmark::EnemyType;
using Vellmark::WeaponType;
using engine::Vector3;

namespace {

// Hits enemies directly and follows what the hit changes: health, events, and the body, helmet and
// health bar the enemy borrows. An enemy gets its body and equipment in the first frame after it
// is added, so tests set type, weapon or helmet before stepping and look up body parts after it.
// Raising LevelCompleted2 hands the borrowed things back to the game manager, and an enemy added
// later picks them up. The reuse tests rely on that order and compare addresses to prove that the
// same object came round again.
class EnemyBodyTest : public vellmark_test::CombatScene {
protected:
    EnemyBodyTest() : here(MakeLocation("Location")) {}

    int alarms = 0;
    int clears = 0;
    // Counting starts when this is called, so events raised earlier are left out. The two
    // listeners use different keys made from the same fixture.
    void Count() {
        gm->AlertEnemies.Add(engine::EventKey(this), [this] { ++alarms; });
        gm->LocationCleared.Add(engine::EventKey(this, 1), [this](Vellmark::Location*) { ++clears; });
    }

    Vellmark::Location& here;
};

// A headshot counts three times: 10 takes 30 and leaves 70 of 100, and 20 takes 60 and kills at
// exactly zero. Health is not clamped, so 150 on 100 leaves -50.
struct DamageCase {
    const char* name;
    int health;
    int damage;
    bool head;
    int healthAfter;
    bool dead;
    int alarms;  // a surviving hit alarms, the killing one does not
};

class Damage : public EnemyBodyTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(Damage, OfOneArrow) {
    const DamageCase& c = GetParam();
    Enemy& e = AddEnemy(here, "Enemy", {0, 0, 0});
    e.health = c.health;
    // The hit below needs a body part, and the body arrives with this frame.
    StepFrames(1);
    Count();
    e.Hit(Part(e, c.head ? "Head" : "Spine"), c.damage, c.head, Vector3(0, 0, 1));
    EXPECT_EQ(e.health, c.healthAfter);
    EXPECT_EQ(e.isDead, c.dead);
    EXPECT_EQ(alarms, c.alarms);
    // The enemy is alone in its location, so its death is also the last one there.
    EXPECT_EQ(clears, c.dead ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Hits, Damage,
                         ::testing::Values(DamageCase{"HeadshotOfTenTakesThirty", 100, 10, true, 70, false, 1},
                                           DamageCase{"BodyHitOfTenTakesTen", 100, 10, false, 90, false, 1},
                                           DamageCase{"ExactlyZeroKills", 100, 100, false, 0, true, 0},
                                           DamageCase{"AHeadshotToExactlyZeroKills", 60, 20, true, 0, true, 0},
                                           DamageCase{"BelowZeroKills", 100, 150, false, -50, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyBodyTest, AHitOnTheCorpseLowersHealthAndRaisesNothing) {
    Enemy& e = AddEnemy(here, "Enemy", {0, 0, 0});
    StepFrames(1);
    e.Hit(Part(e, "Spine"), 100, false, Vector3(0, 0, 1));
    ASSERT_TRUE(e.isDead);
    // Subscribed after the kill, so the clearing caused by that death is not counted.
    Count();
    e.Hit(Part(e, "Head"), 50, true, Vector3(1, 0, 0));
    // The kill left 0, and the headshot of 50 takes 150 more.
    EXPECT_EQ(e.health, -150);
    EXPECT_EQ(alarms, 0);
    EXPECT_EQ(clears, 0);
    // The second hit came from another direction, so an overwrite would show here.
    EXPECT_EQ(e.enemyModel->direction, Vector3(0, 0, 1)) << "the killing hit's direction is kept";
}

TEST_F(EnemyBodyTest, ACorpseHitAfterItsBarWentBackDoesNotShowThatBar) {
    Enemy& e = AddEnemy(here, "Enemy", {0, 0, 0});
    // A second living enemy keeps the location from being cleared by the first one's death.
    Enemy& other = AddEnemy(here, "Other", {3, 0, 0});
    StepFrames(1);
    e.Hit(Part(e, "Spine"), 100, false, Vector3(0, 0, 1));
    StepSeconds(1.1);  // the bar goes back a second after the death
    EXPECT_FALSE(e.healthBar);
    // Another enemy takes the bar that came back.
    Enemy& next = AddEnemy(here, "Next", {6, 0, 0});
    StepFrames(1);
    Vellmark::EnemyHealthBar* bar = next.healthBar.get();
    ASSERT_NE(bar, nullptr);
    // Hidden by hand, so that being active afterwards can only mean the corpse's hit showed it.
    bar->gameObject().SetActive(false);
    e.Hit(Part(e, "Spine"), 10, false, Vector3(0, 0, 1));
    EXPECT_FALSE(bar->gameObject().activeSelf()) << "the corpse's hit showed another enemy's bar";
    (void)other;
}

// LocationActivated is not raised here, so the deaths count without the enemies having been woken.
TEST_F(EnemyBodyTest, TheLastDeathOfALocationClearsItOnceAsleepOrNot) {
    Enemy& a = AddEnemy(here, "A", {0, 0, 0});
    Enemy& b = AddEnemy(here, "B", {3, 0, 0});
    StepFrames(1);
    Count();
    a.Hit(Part(a, "Spine"), 100, false, Vector3(0, 0, 1));
    EXPECT_EQ(clears, 0);
    b.Hit(Part(b, "Head"), 100, true, Vector3(0, 0, 1));
    EXPECT_EQ(clears, 1);
    b.Hit(Part(b, "Spine"), 100, false, Vector3(0, 0, 1));
    EXPECT_EQ(clears, 1);
}

TEST_F(EnemyBodyTest, BodiesAreReusedInListOrderAndDestroyedAfterTheirFourthUse) {
    // A Ref tests false once its object is destroyed, which the last check needs; a raw pointer
    // would dangle.
    engine::Ref<EnemyModel> first;
    for (int use = 1; use <= 4; ++use) {
        Enemy& e = AddEnemy(here, "Enemy " + std::to_string(use), {0, 0, 0});
        StepFrames(1);
        ASSERT_TRUE(e.enemyModel);
        if (use == 1) first = e.enemyModel;
        EXPECT_EQ(e.enemyModel.get(), first.get()) << "use " << use;
        EXPECT_EQ(e.enemyModel->useTimes, use);
        // The release makes the body available to the next round's enemy. After the fourth use it
        // ends the body instead, and the list is left empty.
        gm->LevelCompleted2.Raise();
        StepFrames(1);
    }
    EXPECT_FALSE(first) << "a body that served four enemies is destroyed";
    EXPECT_TRUE(gm->enemyModels.empty());
}

TEST_F(EnemyBodyTest, AReusedBodyStandsAgainWhereverItsRagdollFell) {
    Enemy& a = AddEnemy(here, "A", {0, 0, 0});
    StepFrames(1);
    ASSERT_TRUE(a.enemyModel && a.head());
    const Vector3 standing = a.head()->position();
    EnemyModel* body = a.enemyModel.get();
    // Killed: the ragdoll falls; the head lies on the ground, off to one side.
    body->ActivateRagdoll();
    // The head is placed by hand, at a known spot far from the standing pose, so the result does
    // not depend on how the ragdoll falls.
    a.head()->SetPosition({1.0f, 0.15f, 2.5f});
    gm->LevelCompleted2.Raise();
    StepFrames(1);
    Enemy& b = AddEnemy(here, "B", {5, 0, 0});
    StepFrames(1);
    ASSERT_EQ(b.enemyModel.get(), body);
    const Vector3 head = b.head()->position();
    // B stands 5 further along x than A, so its head belongs 5 further along x at the same height
    // and depth.
    EXPECT_NEAR(head.x, standing.x + 5.0f, 1e-3f);
    EXPECT_NEAR(head.y, standing.y, 1e-3f) << "the reused body's head stays where the ragdoll left it";
    EXPECT_NEAR(head.z, standing.z, 1e-3f);
}

TEST_F(EnemyBodyTest, TheEarlierOfTwoReleasedBodiesOfTheTypeIsTakenAndOtherTypesAreLeft) {
    Enemy& a = AddEnemy(here, "A", {0, 0, 0});
    Enemy& b = AddEnemy(here, "B", {3, 0, 0});
    Enemy& k = AddEnemy(here, "K", {6, 0, 0});
    // Set before the first frame, because the body is chosen by type then.
    k.enemyType = EnemyType::Kevlar;
    StepFrames(1);
    EnemyModel* bodyA = a.enemyModel.get();
    EXPECT_NE(k.enemyModel->kevlarCollider.get(), nullptr);
    gm->LevelCompleted2.Raise();
    ASSERT_EQ(gm->enemyModels.size(), 3u);
    Enemy& c = AddEnemy(here, "C", {0, 0, 0});
    StepFrames(1);
    EXPECT_EQ(c.enemyModel.get(), bodyA);
    // C took one of the three released bodies, which leaves B's and the Kevlar one.
    ASSERT_EQ(gm->enemyModels.size(), 2u);
    (void)b;
}

// Seven shots before the handover and three after it make ten, which sets the count back to 0 and
// starts the reload. Had the release reset the count, it would stand at 3 here.
TEST_F(EnemyBodyTest, TheTenthRifleShotSinceTheLastReloadReloadsAndAReusedBodyCountsOn) {
    Enemy& e = AddEnemy(here, "Rifleman", {0, 0, 0}, Vellmark::EnemyBehaviourType::Idle, WeaponType::Rifle);
    StepFrames(1);
    // The reference survives the release, because a body is destroyed only after its fourth use
    // and this one has two.
    EnemyModel& body = *e.enemyModel.get();
    for (int i = 0; i < 7; ++i) body.ShootRifle();
    EXPECT_EQ(body.shootCount, 7);
    gm->LevelCompleted2.Raise();
    Enemy& next = AddEnemy(here, "Next", {0, 0, 0}, Vellmark::EnemyBehaviourType::Idle, WeaponType::Rifle);
    StepFrames(1);
    ASSERT_EQ(next.enemyModel.get(), &body);
    for (int i = 0; i < 3; ++i) body.ShootRifle();
    EXPECT_EQ(body.shootCount, 0);
    EXPECT_TRUE(body.animator->GetBool("Reload"));
}

TEST_F(EnemyBodyTest, AtLevelEndEachWeaponGoesBackToItsOwnPool) {
    Enemy& g = AddEnemy(here, "Gunman", {0, 0, 0}, Vellmark::EnemyBehaviourType::Idle, WeaponType::Gun);
    Enemy& r = AddEnemy(here, "Rifleman", {3, 0, 0}, Vellmark::EnemyBehaviourType::Idle, WeaponType::Rifle);
    // Set before the first frame, so that the gun receives it when it is handed out.
    g.damage = 33;
    StepFrames(1);
    ASSERT_TRUE(g._gun);
    ASSERT_TRUE(r._rifle);
    EXPECT_EQ(g._gun->damage, 33);
    EXPECT_EQ(g._gun->transform().parent(), g.enemyModel->rightHand.get());
    gm->LevelCompleted2.Raise();
    // One item in each pool shows that neither weapon went into the other's.
    EXPECT_EQ(gm->gunPooler().availableItems().size(), 1u);
    EXPECT_EQ(gm->riflePooler().availableItems().size(), 1u);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 0);
}

TEST_F(EnemyBodyTest, AHelmetRefittedOnAnotherEnemyBelongsToThatEnemy) {
    Enemy& first = AddEnemy(here, "First", {0, 0, 0});
    first.helmeted = true;
    StepFrames(1);
    Vellmark::Helmet* helmet = first.helmet.get();
    ASSERT_NE(helmet, nullptr);
    auto* shell = helmet->GetComponent<Vellmark::Surface>();
    EXPECT_EQ(shell->Enemy(), &first);
    // Killed: the helmet falls; it still names its wearer, who lies there.
    first.Hit(Part(first, "Spine"), 100, false, Vector3(0, 0, 1));
    EXPECT_EQ(shell->Enemy(), &first);
    gm->LevelCompleted2.Raise();
    Enemy& second = AddEnemy(here, "Second", {5, 0, 0});
    second.helmeted = true;
    StepFrames(1);
    // Without the same helmet coming back, the owner check below would prove nothing about
    // refitting.
    ASSERT_EQ(second.helmet.get(), helmet);
    EXPECT_EQ(shell->Enemy(), &second);
}

}  // namespace
