// The player's life at a level on the real game scene: the record of a won
// level, hits, death and the reload, and the faults that once let death and
// the win overlap or a level lock up.
#include "PlayerScene.h"

#include <ostream>

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "gameplay/hud/DangerBar.h"
#include "gameplay/hud/HealthBar.h"
#include "gameplay/player/PlayerModel.h"
#include "gameplay/weapons/Weapon.h"

namespace vellmark_test {
namespace {

using Vellmark::PlayerState;

// Counts what the hub's events tell about the level.
class LevelWatcher : public engine::MonoBehaviour {
public:
    int completed = 0;
    LevelCompletedData record;
    // Stays -1 until a win is seen, so a level that was never won cannot pass for one that stored
    // index 0.
    int storedIndexSeen = -1;
    int deaths = 0;
    std::vector<std::string> activated;  // the locations' names

    // Subscribes to this one manager, so events raised earlier, or by the manager a reload brings
    // up, are not counted. After a reload the numbers still describe the level before it.
    void Watch(Vellmark::GameManager& gm) {
        gm.LevelCompleted.Add(this, &LevelWatcher::OnCompleted);
        gm.Die.Add(this, &LevelWatcher::OnDie);
        gm.LocationActivated.Add(this, &LevelWatcher::OnActivated);
    }
    void OnCompleted(LevelCompletedData d) {
        ++completed;
        record = d;
        // Read inside the handler to catch what was stored at the moment of the event; reading it
        // later could not show which came first.
        storedIndexSeen = engine::PlayerPrefs::GetInt("currentLevel");
    }
    void OnDie() { ++deaths; }
    void OnActivated(Vellmark::Location* l) { activated.push_back(l != nullptr ? l->gameObject().name() : ""); }
    int Activations(const std::string& name) const {
        return static_cast<int>(std::count(activated.begin(), activated.end(), name));
    }
};

class PlayerLifeTest : public PlayerScene {
protected:
    // Needs a loaded scene, as it uses gm() unchecked, and must come after StartLevel, whose load
    // replaces the manager being watched.
    LevelWatcher& Watch() {
        // It outlives a reload, so what it saw can be read after one.
        engine::GameObject& go = Create("Watcher");
        engine::DontDestroyOnLoad(go);
        auto& w = go.AddComponent<LevelWatcher>();
        w.Watch(*gm());
        return w;
    }
    Vellmark::Location& last() const { return *level().locations.back().get(); }
    // Counts the entries of the lists, not living enemies: nothing here looks at isDead or at
    // whether a reference still resolves.
    int TotalEnemies() const {
        int n = 0;
        for (const auto& l : level().locations) n += static_cast<int>(l->enemies.size());
        return n;
    }
    // Steps until the game scene has been loaded again (a new game manager is up).
    bool WaitForReload(double seconds) {
        // The reference turns false once the old manager is destroyed. Testing gm() alone would
        // succeed at once on the old scene, and comparing raw addresses could be fooled by a
        // reused one. Call it before the reload; afterwards it would hold the new manager and wait
        // for another.
        const engine::Ref<Vellmark::GameManager> before(gm());
        return StepUntil([&] { return !before && gm() != nullptr; }, seconds);
    }
    // Cover alone is too early, since the aim controls come up later and a press needs them.
    // Comparing the location keeps a stop at an earlier cover spot from counting. The player
    // itself is not checked for null.
    bool AtCoverWithControls(Vellmark::Location& l, double seconds) {
        return StepUntil(
            [&] {
                engine::GameObject* controls = gm()->aimController.get();
                return player()->location.get() == &l && player()->playerState == PlayerState::Cover &&
                       controls != nullptr && controls->activeSelf();
            },
            seconds);
    }
};

// --- the record of a won level ------------------------------------------------

struct RecordCase {
    // Inputs first, then the percentages expected in the record, written out as numbers so that
    // the test does not repeat the formula it checks.
    int hits, arrows, health;
    int accuracy, healthPercent;
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.hits << " hits of " << c.arrows << " arrows, health " << c.health;
}

class LevelRecordTest : public PlayerLifeTest, public ::testing::WithParamInterface<RecordCase> {};

// The percentages are cut off, not rounded: 2 of 3 arrows is 66.67 and gives 66, and 59 of 100
// gives 58 because 0.59f x 100 lands just below 59 in single precision. Switching to double or to
// rounding would change these results.
TEST_P(LevelRecordTest, AccuracyAndHealthAreSinglePrecisionPercentages) {
    const RecordCase c = GetParam();
    StartLevel(0);
    RemoveEnemies();
    LevelWatcher& w = Watch();
    // The counters are overwritten once the player is bound for the last location, so the win that
    // follows reads the case's values and not those of the walk.
    ASSERT_TRUE(StepUntil([&] { return player()->location.get() == &last(); }, 60.0));
    Vellmark::Player& p = *player();
    p.numberOfHits = c.hits;
    p.numberOfHeadshots = c.hits / 2;
    p.numberOfUsedArrowsAndBullet = c.arrows;
    p.health = c.health;
    ASSERT_TRUE(StepUntil([&] { return w.completed > 0; }, 60.0));
    EXPECT_EQ(w.completed, 1);
    EXPECT_EQ(w.record.accuracy, c.accuracy);
    EXPECT_EQ(w.record.health, c.healthPercent);
    // Integer division, as in the value set above: 53 hits give 26 headshots, 1 hit gives 0.
    EXPECT_EQ(w.record.headshots, c.hits / 2);
    EXPECT_EQ(w.record.money, level().money);
    EXPECT_EQ(w.record.bonus, level().bonus);
    EXPECT_EQ(w.record.totalEnemies, TotalEnemies());
    // The next index is stored before the event is raised.
    EXPECT_EQ(w.storedIndexSeen, 1);
    EXPECT_EQ(p.playerState, PlayerState::Idle);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelRecordTest,
                         ::testing::Values(RecordCase{53, 100, 53, 52, 52},  // 0.53f x 100 falls just short
                                           RecordCase{59, 100, 100, 58, 100}, RecordCase{2, 3, 100, 66, 100},
                                           RecordCase{1, 1, 1, 100, 1},
                                           RecordCase{0, 0, 100, 0, 100}),  // no arrow: not a number, 0
                         [](const ::testing::TestParamInfo<RecordCase>& info) {
                             // Gives names such as 53Of100Health53. Two rows with the same hits,
                             // arrows and health would clash.
                             const RecordCase& c = info.param;
                             return std::to_string(c.hits) + "Of" + std::to_string(c.arrows) + "Health" +
                                    std::to_string(c.health);
                         });

// --- hits and death -----------------------------------------------------------------

struct HitCase {
    int damage;
    bool dies;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << "damage " << c.damage; }

class PlayerHitTest : public PlayerLifeTest, public ::testing::WithParamInterface<HitCase> {};

// No frame is stepped between the hit and the checks, so health, bar, event, state and ragdoll
// must all have changed by the time Hit returns.
TEST_P(PlayerHitTest, AHitThatLeavesNoHealthKills) {
    const HitCase c = GetParam();
    StartLevel(0);
    ASSERT_TRUE(AtCoverWithControls(location(0), 30.0));
    LevelWatcher& w = Watch();
    Vellmark::Player& p = *player();
    p.Hit(c.damage);
    EXPECT_EQ(p.health, 100 - c.damage);
    EXPECT_EQ(p.isDead, c.dies);
    // The bar stops at empty while health itself runs below zero: damage 130 leaves health -30 and
    // a bar of 0, damage 99 leaves 1 and a bar of 0.01.
    EXPECT_FLOAT_EQ(gm()->healthBar->value(), std::max(0.0f, (100.0f - c.damage) / 100.0f));
    EXPECT_EQ(w.deaths, c.dies ? 1 : 0);
    EXPECT_EQ(p.playerState, c.dies ? PlayerState::Die : PlayerState::Cover);
    EXPECT_EQ(p.playerModel->animator->enabled(), !c.dies) << "the ragdoll takes over from the animator";
    // While kinematic, the bodies are not moved by physics; death frees them so that the model
    // falls.
    for (const auto& body : p.playerModel->rigidbodies) EXPECT_EQ(body->isKinematic(), !c.dies);
    EXPECT_EQ(p.collider->enabled(), !c.dies);
}

// The cases surround the limit: 99 leaves 1 health and the player lives, 100 leaves exactly 0 and
// kills, 130 goes past it.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerHitTest,
                         ::testing::Values(HitCase{99, false}, HitCase{100, true}, HitCase{130, true}),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                             return "Damage" + std::to_string(info.param.damage);
                         });

TEST_F(PlayerLifeTest, DeathReloadsTheGameSceneThreeSecondsLaterOnTheSameLevel) {
    // Level 3 rather than 0, so that a reload which fell back to the first level would be noticed.
    StartLevel(3);
    ASSERT_TRUE(AtCoverWithControls(location(0), 30.0));
    LevelWatcher& w = Watch();
    const engine::Ref<Vellmark::GameManager> before(gm());
    Vellmark::Player& p = *player();
    p.Hit(100);
    const float diedAt = engine::Time::time();
    // A second lethal hit before the reload changes the bars, not the death.
    StepSeconds(1.0);
    p.Hit(100);
    EXPECT_EQ(p.health, -100);
    EXPECT_EQ(w.deaths, 1);
    // One of the three seconds has already passed. If the second hit restarted the wait, the
    // reload would come about 4 s after the death and the check below would fail.
    ASSERT_TRUE(StepUntil([&] { return !before && gm() != nullptr; }, 4.0)) << "no reload";
    EXPECT_NEAR(engine::Time::time() - diedAt, 3.0f, 0.05f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
    // The same eight frames StartLevel gives a fresh scene. From here on p refers to the player of
    // the old scene, so the checks ask player() again.
    StepFrames(8);
    ASSERT_NE(gm()->currentLevel(), nullptr);
    EXPECT_EQ(gm()->currentLevel()->gameObject().name(), "Level 03");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentLevel"), 3);
    ASSERT_NE(player(), nullptr);
    EXPECT_FALSE(player()->isDead);
    EXPECT_EQ(player()->health, player()->maxHealth);
    EXPECT_TRUE(WaitForState(PlayerState::Move, 2.0)) << "the level starts again";
}

TEST_F(PlayerLifeTest, EnemyShotsAimAtTheBodyOnlyAboveAFullMeter) {
    StartLevel(0);
    ASSERT_TRUE(AtCoverWithControls(location(0), 30.0));
    Vellmark::Player& p = *player();
    DangerBar& danger = *gm()->dangerBar.get();
    // Exact equality is meant: a shot at the body has to return the position of one of its
    // rigidbodies unchanged.
    auto onBody = [&](engine::Vector3 point) {
        for (const auto& b : p.playerModel->rigidbodies)
            if (b->transform().position() == point) return true;
        return false;
    };
    struct Case {
        float meter;
        bool atBody;
    };
    for (const Case c : {Case{0.5f, false}, Case{0.99f, false}, Case{1.0f, true}}) {
        // Emptied first, so that the meter ends at the case's value whatever it held before.
        danger.SetValue(-1.0f);
        danger.SetValue(c.meter);
        // Reset per meter value, so the first shot of each case has to raise the flag by itself,
        // even when the shot will miss.
        p.inDanger = false;
        // The point may differ from call to call, so several are drawn for each meter value.
        for (int shot = 0; shot < 8; ++shot) {
            const engine::Vector3 point = p.EnemyShootPoint();
            EXPECT_TRUE(p.inDanger);
            EXPECT_EQ(onBody(point), c.atBody) << "meter " << c.meter;
            if (!c.atBody) {
                EXPECT_GT(engine::Vector3::Distance(point, p.transform().position()), 0.5f);
            }
        }
    }
}

// --- death and the win exclude each other ---------------------------------------------

TEST_F(PlayerLifeTest, OnceTheLastLocationIsClearedHitsNoLongerWound) {
    StartLevel(0);
    // Clears the way to the last location and leaves its enemies standing. Writing i + 1 < size()
    // avoids size() - 1, which would wrap to a huge number on an empty list.
    for (std::size_t i = 0; i + 1 < level().locations.size(); ++i)
        for (auto& e : level().locations[i]->enemies) engine::Destroy(e->gameObject());
    LevelWatcher& w = Watch();
    ASSERT_TRUE(AtCoverWithControls(last(), 60.0));
    finger->Now().Press({870, 390}).Hold(40);
    StepFrames(2);
    ASSERT_EQ(player()->playerState, PlayerState::Aim);
    // The clear comes before the hit here; ADeadPlayerAtTheLastLocationDoesNotWinWhenItIsCleared
    // runs the two in the opposite order.
    ClearLocation(last());
    // A bullet that was already in the air arrives after the clear.
    player()->Hit(500);
    EXPECT_EQ(player()->health, 100);
    EXPECT_FALSE(player()->isDead);
    ASSERT_TRUE(StepUntil([&] { return w.completed > 0; }, 3.0));
    EXPECT_EQ(w.record.health, 100);
    EXPECT_EQ(w.deaths, 0);
    // Longer than the three seconds between a death and its reload, so a death that was merely
    // delayed, or a second win, would still show up.
    StepSeconds(4.0);
    EXPECT_EQ(w.completed, 1);
}

TEST_F(PlayerLifeTest, ADeadPlayerNeverMovesOnNorWins) {
    StartLevel(0);
    LevelWatcher& w = Watch();
    ASSERT_TRUE(AtCoverWithControls(location(0), 30.0));
    finger->Now().Press({870, 390}).Hold(40);
    StepFrames(2);
    ClearLocation(location(0));
    // Killed in the second before the walk on would start.
    StepSeconds(0.5);
    player()->Hit(100);
    // Copied as a string now, because the location belongs to the scene that the reload throws
    // away.
    const std::string next = location(1).gameObject().name();
    ASSERT_TRUE(WaitForReload(4.0));
    EXPECT_EQ(w.Activations(next), 0) << "the dead player walked on";
    EXPECT_EQ(w.completed, 0);
    // A win would have stored 1, so 0 shows that the reload starts the same level.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentLevel"), 0);
}

TEST_F(PlayerLifeTest, ADeadPlayerAtTheLastLocationDoesNotWinWhenItIsCleared) {
    StartLevel(0);
    for (std::size_t i = 0; i + 1 < level().locations.size(); ++i)
        for (auto& e : level().locations[i]->enemies) engine::Destroy(e->gameObject());
    LevelWatcher& w = Watch();
    ASSERT_TRUE(AtCoverWithControls(last(), 60.0));
    finger->Now().Press({870, 390}).Hold(40);
    StepFrames(2);
    // The death comes first, so the clear that follows finds a dead player and must not lead to a
    // win.
    player()->Hit(100);
    // The arrow loosed before the death still makes the last kill.
    ClearLocation(last());
    ASSERT_TRUE(WaitForReload(4.0));
    EXPECT_EQ(w.completed, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentLevel"), 0);
}

// --- clears of other locations, and locations already cleared ----------------------------

TEST_F(PlayerLifeTest, OnlyTheClearOfTheCurrentLocationEndsAiming) {
    StartLevel(0);
    ASSERT_TRUE(AtCoverWithControls(location(0), 30.0));
    finger->Now().Press({870, 390}).Hold(30);
    StepFrames(2);
    ASSERT_EQ(player()->playerState, PlayerState::Aim);
    ClearLocation(location(1));
    // The foreign clear must also leave the player listening, or the clear of its own location
    // further down would go unheard.
    EXPECT_EQ(player()->playerState, PlayerState::Aim);
    EXPECT_TRUE(player()->isListeningToClearLocation);
    ClearLocation(location(0));
    EXPECT_EQ(player()->playerState, PlayerState::Idle);
    EXPECT_FALSE(player()->isListeningToClearLocation);
    EXPECT_FALSE(gm()->aimController->activeSelf());
}

TEST_F(PlayerLifeTest, ALocationWhoseEnemiesFellBeforeTheArrivalIsPassedAndTheLevelWon) {
    StartLevel(0);
    LevelWatcher& w = Watch();
    ASSERT_TRUE(AtCoverWithControls(location(0), 30.0));
    finger->Now().Press({870, 390}).Hold(30);
    StepFrames(2);
    // One arrow fells the next location's enemies first, then this one's.
    ClearLocation(location(1));
    // The order matters: the next location is already empty when this clear sends the player on,
    // so no later kill there can raise its clear again.
    ClearLocation(location(0));
    ASSERT_TRUE(StepUntil([&] { return w.completed > 0; }, 60.0)) << "the level locked up at the next location";
    // The emptied location is still activated, exactly once; it is passed through and not skipped.
    EXPECT_EQ(w.Activations(location(1).gameObject().name()), 1);
    EXPECT_EQ(w.storedIndexSeen, 1);
}


struct ShotCase {
    float meter;
    bool wounds;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << "meter " << c.meter; }

class EnemyShotTest : public PlayerLifeTest, public ::testing::WithParamInterface<ShotCase> {};

// The limits differ from those of EnemyShootPoint: at 0.99 a real shot from a gun is expected to
// wound, although the point asked for directly at 0.99 still lies off the body. Keep the two
// tables apart.
TEST_P(EnemyShotTest, AnEnemyShotWoundsOnlyWhenFiredAtAFullMeter) {
    const ShotCase c = GetParam();
    StartLevel(0);
    ASSERT_TRUE(AtCoverWithControls(location(0), 30.0));
    Vellmark::Player& p = *player();
    // A gun of the level's kind, fired from down the field at the player.
    auto* gun = dynamic_cast<Vellmark::Weapon*>(gm()->gunPooler().GetItem());
    ASSERT_NE(gun, nullptr);
    gun->gameObject().SetActive(true);
    // Fixed here so that the expected loss does not depend on the gun's own setting: a wound takes
    // health from 100 to 80.
    gun->damage = 20;
    gun->transform().SetPosition(location(0).fireLocation->position() + engine::Vector3(0, 1.4f, 12));
    DangerBar& danger = *gm()->dangerBar.get();
    danger.SetValue(-1.0f);
    danger.SetValue(c.meter);
    const int before = p.health;
    gun->Shoot();
    // Decided at the shot: the meter emptied while the tracer flies changes nothing.
    danger.SetValue(-1.0f);
    // Gives the shot time to cross the 12 units to the player before health is read.
    StepSeconds(1.0);
    EXPECT_EQ(p.health, c.wounds ? before - 20 : before) << "meter " << c.meter;
    EXPECT_FALSE(p.isDead);
}

INSTANTIATE_TEST_SUITE_P(Meters, EnemyShotTest,
                         ::testing::Values(ShotCase{0.0f, false}, ShotCase{0.5f, false}, ShotCase{0.98f, false},
                                           ShotCase{0.99f, true}, ShotCase{1.0f, true}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                             // Adding 0.5 rounds to the nearest whole number, since a
                             // single-precision product can fall just short of it: 0.98 becomes
                             // 98.5 and is cut to Meter98. A decimal point would not be allowed in
                             // a test name.
                             return "Meter" + std::to_string(static_cast<int>(info.param.meter * 100.0f + 0.5f));
                         });

}  // namespace
}  // namespace vellmark_test
