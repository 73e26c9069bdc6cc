// How the enemies of a location answer what the arrows do: a silent kill
// sends the others to investigate, a surviving hit raises the alarm (hide at
// the nearest free spot, or attack with a rifle or when no spot is left), each
// enemy reacts to each event once, and an enemy hit while asleep reacts to
// nothing until its location wakes.
#include <gtest/gtest.h>

#include <vector>

#include "../fixtures/CombatScene.h"
#include "engine/platform/Log.h"

using Vellmark::Enemy;
using Vellmark::EnemyBehaviourType;
using Vellmark::WeaponType;
using engine::Vector3;

namespace {

// Plays out events between enemies: an arrow lands, the game manager's events carry the news, and
// the enemies' state flags, texts and reserved spots show the answer. Tests place enemies and
// spots first, then wake a location, since an enemy that is not awake ignores the events. Some
// reactions happen inside the raise and are checked at once; others take time and need the world
// stepped. Hiding spots are shared through the location's list, so who chooses first decides what
// is left for the rest.
class EnemyReactionsTest : public vellmark_test::CombatScene {
protected:
    EnemyReactionsTest() : here(MakeLocation("Location")) {}

    // Dressed (first frame) and awake.
    void Wake() {
        StepFrames(1);
        gm->LocationActivated.Raise(&here);
    }
    // A hit that is survived raises the alarm within Hit, so the SilentHit that follows finds the
    // enemies already alarmed. A kill raises no alarm, and SilentHit is then the first news they
    // get.
    void Arrow(Enemy& e, int damage, bool head = false) {
        e.Hit(Part(e, head ? "Head" : "Spine"), damage, head, Vector3(0, 0, 1));
        // As the hit resolution does after every arrow on a body.
        gm->SilentHit.Raise(&e);
    }
    // Flags cannot show that a behaviour started twice, but the number of its log messages can.
    int Logged(std::string_view message) {
        int n = 0;
        for (const auto& entry : log().entries())
            if (entry.message == message) ++n;
        return n;
    }

    Vellmark::Location& here;
};

// What one enemy ends up doing.
enum class Does { Nothing, Investigates, Hides, Attacks, Dead };

// The order ranks the states: death comes before the flags, then attack before hiding and hiding
// before investigation. If two flags are set together, only the higher one is reported.
Does What(const Enemy& e) {
    if (e.isDead) return Does::Dead;
    if (e.isAttacking) return Does::Attacks;
    if (e.isHiding) return Does::Hides;
    if (e.isInvestigating) return Does::Investigates;
    return Does::Nothing;
}

// Expected results go by the same index as the weapons, so both lists need the same length.
struct ReactionCase {
    const char* name;
    std::vector<WeaponType> weapons;  // enemies 0.., all standing idle
    int spots;                        // free hiding spots
    int damage;                       // of the arrow on enemy 0's body
    std::vector<Does> expected;       // a second after the arrow
};

class Reactions : public EnemyReactionsTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(Reactions, OfEveryEnemyToOneArrow) {
    const ReactionCase& c = GetParam();
    std::vector<Enemy*> enemies;
    for (std::size_t i = 0; i < c.weapons.size(); ++i)
        enemies.push_back(&AddEnemy(here, "Enemy " + std::to_string(i), Vector3(3.0f * static_cast<float>(i), 0, 0),
                                    EnemyBehaviourType::Idle, c.weapons[i]));
    // Spot i lies straight ahead of enemy i, 5 away, which makes it the nearest for that enemy. If
    // enemy 1 carries a rifle and leaves its spot, enemy 2 at x = 6 takes that one at x = 3.
    for (int s = 0; s < c.spots; ++s) AddHideSpot(here, Vector3(3.0f * static_cast<float>(s), 0, 5));
    Wake();
    Arrow(*enemies[0], c.damage);
    StepSeconds(1.0);
    for (std::size_t i = 0; i < enemies.size(); ++i)
        EXPECT_EQ(What(*enemies[i]), c.expected[i]) << "enemy " << i;
}

// An arrow of 100 kills and one of 10 is survived. With three guns and two spots, the first two
// enemies hide and the third, finding no spot, attacks.
INSTANTIATE_TEST_SUITE_P(
    Arrows, Reactions,
    ::testing::Values(
        ReactionCase{"SilentKillSendsTheOthersToInvestigate", {WeaponType::Gun, WeaponType::Gun, WeaponType::Rifle}, 2,
                     100, {Does::Dead, Does::Investigates, Does::Investigates}},
        ReactionCase{"SurvivingHitAlarmsEveryoneToTheSpotsOrIntoAnAttack",
                     {WeaponType::Gun, WeaponType::Gun, WeaponType::Gun}, 2, 10,
                     {Does::Hides, Does::Hides, Does::Attacks}},
        ReactionCase{"ARifleAttacksOnTheAlarmAndLeavesTheSpots", {WeaponType::Gun, WeaponType::Rifle, WeaponType::Gun},
                     2, 10, {Does::Hides, Does::Attacks, Does::Hides}},
        ReactionCase{"NoSpotsEveryoneAttacks", {WeaponType::Gun, WeaponType::Gun}, 0, 10,
                     {Does::Attacks, Does::Attacks}}),
    [](const auto& info) { return std::string(info.param.name); });

// A has two spots at distance 2 and takes the one added first. B is 6 from the far spot and 8 from
// the right one, so it takes the far one.
TEST_F(EnemyReactionsTest, TheNearestFreeSpotIsReservedAndTheEarlierOfTwoEquallyNearOnes) {
    Enemy& a = AddEnemy(here, "A", {0, 0, 0});
    Enemy& b = AddEnemy(here, "B", {10, 0, 0});
    engine::Transform& left = AddHideSpot(here, {-2, 0, 0});
    engine::Transform& right = AddHideSpot(here, {2, 0, 0});
    engine::Transform& far = AddHideSpot(here, {10, 0, 6});
    Wake();
    gm->AlertEnemies.Raise();
    EXPECT_EQ(a._hideLocation.get(), &left);
    EXPECT_EQ(b._hideLocation.get(), &far);
    // A reserved spot leaves the list, so no other enemy can choose it.
    ASSERT_EQ(here.enemyHideLocations.size(), 1u);
    EXPECT_EQ(here.enemyHideLocations[0].get(), &right);
}

TEST_F(EnemyReactionsTest, EachEnemyReactsToEachEventOnce) {
    Enemy& victim = AddEnemy(here, "Victim", {0, 0, 0});
    Enemy& other = AddEnemy(here, "Other", {3, 0, 0});
    // Two spots for two enemies, so that neither is driven to attack for lack of one.
    AddHideSpot(here, {3, 0, 5});
    AddHideSpot(here, {0, 0, 5});
    Wake();
    Arrow(victim, 10);  // survives: the alarm
    gm->AlertEnemies.Raise();
    gm->AlertEnemies.Raise();
    gm->SilentHit.Raise(&other);
    EXPECT_EQ(Text(other), "!");
    StepSeconds(1.0);
    EXPECT_TRUE(victim.alerted);
    EXPECT_TRUE(other.alerted);
    EXPECT_FALSE(other.isInvestigating) << "the SilentHit after the alarm reached an alarmed enemy";
    // One message for each of the two enemies, although the alarm was raised three times.
    EXPECT_EQ(Logged("Hide"), 2) << "a hiding enemy started hiding again";
}

// The shooter was added first and wakes first, so its alarm goes out while the guard is still
// asleep. The guard reacts only to the second alarm, raised when the shooter survives an arrow.
TEST_F(EnemyReactionsTest, AnAttackerRaisesTheAlarmItselfAndStaysInIt) {
    Enemy& shooter = AddEnemy(here, "Shooter", {0, 0, 0}, EnemyBehaviourType::Attack);
    Enemy& guard = AddEnemy(here, "Guard", {3, 0, 0});
    // The attacker reserves the spot nearest to it at its own alarm and never uses it.
    engine::Transform& kept = AddHideSpot(here, {0, 0, 5});
    AddHideSpot(here, {3, 0, 5});
    Wake();
    EXPECT_TRUE(shooter.isAttacking);
    EXPECT_EQ(shooter._hideLocation.get(), &kept);
    EXPECT_FALSE(guard.isHiding) << "the alarm of the first to wake reached one that woke after it";
    Arrow(shooter, 10);
    EXPECT_TRUE(guard.isHiding);
    StepSeconds(2.0);
    EXPECT_TRUE(shooter.isAttacking);
    EXPECT_FALSE(shooter.isHiding);
    // The arrow's alarm reached the attacker too but did not start a second attack.
    EXPECT_EQ(Logged("Attack"), 1);
}

TEST_F(EnemyReactionsTest, InvestigationShowsAQuestionThenHidesWithAnExclamation) {
    Enemy& victim = AddEnemy(here, "Victim", {0, 0, 0});
    Enemy& looker = AddEnemy(here, "Looker", {3, 0, 0});
    AddHideSpot(here, {6, 0, 5});
    Wake();
    Arrow(victim, 100);
    StepFrames(1);
    EXPECT_EQ(Text(looker), "?");
    EXPECT_TRUE(looker.isInvestigating);
    // 0.3 s, the walk, 0.3 s, then 2 to 3.5 s of looking round.
    StepSeconds(4.5);
    // The waits named above add up to at most 4.1 s, which leaves 0.4 s of the 4.5 s for the walk.
    EXPECT_FALSE(looker.isInvestigating);
    EXPECT_TRUE(looker.isHiding);
    EXPECT_EQ(Text(looker), "!");
}

TEST_F(EnemyReactionsTest, APatrollerStopsItsPatrolToInvestigate) {
    Enemy& victim = AddEnemy(here, "Victim", {0, 0, 0});
    Enemy& walker = AddEnemy(here, "Walker", {3, 0, 0}, EnemyBehaviourType::Patrol);
    // Read before waking, because the patrol lowers the agent's speed to a third.
    const float speed = walker.agent->speed();
    Wake();
    EXPECT_TRUE(walker.isPatrolling);
    EXPECT_FLOAT_EQ(walker.agent->speed(), speed / 3.0f);
    Arrow(victim, 100);
    // No frame is stepped after the arrow: the patrol ends and the speed is restored while the
    // event is being raised.
    EXPECT_FALSE(walker.isPatrolling);
    EXPECT_FLOAT_EQ(walker.agent->speed(), speed);
    EXPECT_TRUE(walker.isInvestigating);
}

// The alarm passes through the game manager and is not limited to one location, so the awake enemy
// elsewhere hears it. The sleeper does not make up for the missed alarm later: it starts its
// patrol and the spot stays free.
TEST_F(EnemyReactionsTest, AnEnemyHitWhileAsleepReactsToNothingAndWakesAsConfigured) {
    Vellmark::Location& later = MakeLocation("Later");
    Enemy& awake = AddEnemy(here, "Awake", {0, 0, 0});
    Enemy& sleeper = AddEnemy(later, "Sleeper", {20, 0, 0}, EnemyBehaviourType::Patrol);
    AddHideSpot(later, {20, 0, 5});
    Wake();  // only the first location
    Arrow(sleeper, 10);
    EXPECT_TRUE(awake.alerted) << "its alarm reaches the enemies already awake";
    EXPECT_FALSE(sleeper.alerted);
    EXPECT_FALSE(sleeper.isHiding);
    gm->LocationActivated.Raise(&later);
    EXPECT_TRUE(sleeper._isActivated);
    EXPECT_TRUE(sleeper.isPatrolling);
    EXPECT_EQ(later.enemyHideLocations.size(), 1u);
}

TEST_F(EnemyReactionsTest, AnEnemyKilledWhileAsleepNeverWakesNorTakesASpot) {
    Vellmark::Location& later = MakeLocation("Later");
    AddEnemy(here, "Awake", {0, 0, 0});
    Enemy& sleeper = AddEnemy(later, "Sleeper", {20, 0, 0}, EnemyBehaviourType::Patrol);
    Enemy& mate = AddEnemy(later, "Mate", {23, 0, 0});
    AddHideSpot(later, {20, 0, 5});
    Wake();
    Arrow(sleeper, 100);
    gm->LocationActivated.Raise(&later);
    EXPECT_FALSE(sleeper._isActivated);
    EXPECT_FALSE(sleeper.isPatrolling);
    // The mate's waking proves that the location was activated, so the dead enemy's stillness is
    // its own.
    EXPECT_TRUE(mate._isActivated);
    EXPECT_EQ(later.enemyHideLocations.size(), 1u);
}

// With no hit to look into, the enemy logs one error, shows no text and does not enter the
// investigating state.
TEST_F(EnemyReactionsTest, AConfiguredInvestigationHasNothingToGoToLogsAndStaysIdle) {
    Enemy& odd = AddEnemy(here, "Odd", {0, 0, 0}, EnemyBehaviourType::Investigate);
    Wake();
    StepSeconds(1.0);
    EXPECT_FALSE(odd.isInvestigating);
    EXPECT_EQ(Text(odd), "");
    EXPECT_EQ(errorCount(), 1);
}

}  // namespace
