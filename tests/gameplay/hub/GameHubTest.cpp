// The game manager as the hub: progress on a fresh install, its events with
// nobody listening, and a location linking its enemies back to itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../fixtures/GameFixture.h"
#include "../fixtures/HubScene.h"
#include "../fixtures/LevelGameScene.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/levels/Location.h"

using namespace Vellmark;
using engine::PlayerPrefs;

namespace {

// Checks the game manager as the object that other gameplay code hangs on. One test starts a game
// scene over an empty preference store and steps frames until a level exists. Another raises a
// bare manager's events without adding listeners and looks for side effects in the log and the
// store. The parameterized group builds enemies and a location by hand and compares the enemies'
// back links before and after the location is switched on.
class GameHubTest : public vellmark_test::GameFixture {};

TEST_F(GameHubTest, FreshInstallReadsZeroEverywhereAndPlaysLevelZero) {
    auto config = vellmark_test::TestConfiguration();
    vellmark_test::StartGameScene(*config);
    GameManager* gm = GameManager::instance();
    ASSERT_NE(gm, nullptr);
    // The keys must be absent first: this shows that the zeros read below are defaults for missing
    // entries and not stored values.
    for (const char* key : {"currentMoney", "currentLevel", "levelNumberToDisplay"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(gm->currentMoney(), 0);
    EXPECT_EQ(gm->currentLevelNumber(), 0);
    EXPECT_EQ(gm->levelNumberToDisplay(), 0);
    StepFrames(8);
    // The level is asked for only after eight frames have run, and a null one ends the test here,
    // before the next line would dereference it.
    ASSERT_NE(gm->currentLevel(), nullptr);
    EXPECT_EQ(gm->currentLevel()->money, 0);
    EXPECT_EQ(gm->levelNumberToDisplay(), 0);  // the mission counter only moves on a win
}

TEST_F(GameHubTest, RaisingEventsNobodyListensToDoesNothing) {
    engine::GameObject& go = Create("GameManager");
    // The object is switched off before the component is added and stays off, so the manager has
    // no level, as the check near the end confirms.
    go.SetActive(false);
    GameManager& gm = go.AddComponent<GameManager>();
    engine::GameObject& arrow = Create("Arrow");
    gm.SilentHit.Raise(nullptr);
    gm.AlertEnemies.Raise();
    gm.DeathCamera.Raise(&arrow.transform(), 0.5f);
    gm.LocationActivated.Raise(nullptr);
    gm.LocationCleared.Raise(nullptr);
    gm.AimTriggered.Raise();
    gm.ShootArrow.Raise();
    gm.Reload.Raise();
    gm.Die.Raise();
    gm.LevelCompleted.Raise(LevelCompletedData{});
    gm.LevelCompleted2.Raise();
    gm.InitLevel.Raise();
    gm.OnMoneyChanged.Raise(0, 10);
    StepFrames(2);
    EXPECT_EQ(errorCount(), 0);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(gm.currentLevel(), nullptr);
    // LevelCompleted and OnMoneyChanged(0, 10) were both raised above, yet neither key exists:
    // raising an event does not by itself store progress or money.
    EXPECT_FALSE(PlayerPrefs::HasKey("levelNumberToDisplay"));
    EXPECT_FALSE(PlayerPrefs::HasKey("currentMoney"));
}

struct LinkCase {
    const char* name;
    int listed;  // enemies in the location's array
};

class LocationLinks : public GameHubTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LocationLinks, EveryListedEnemyKnowsItsLocationAndNoOtherIsTouched) {
    std::vector<Enemy*> listed;
    for (int i = 0; i < GetParam().listed; ++i)
        listed.push_back(&Create("Enemy " + std::to_string(i)).AddComponent<Enemy>());
    Enemy& elsewhere = Create("Elsewhere").AddComponent<Enemy>();
    engine::GameObject& previousGo = Create("Previous");
    previousGo.SetActive(false);
    Location& previous = previousGo.AddComponent<Location>();
    // This link is set by hand to a location that never lists the enemy, so a location that
    // relinked enemies outside its own array would be caught.
    elsewhere.location = &previous;

    engine::GameObject& go = Create("Location");
    go.SetActive(false);
    Location& location = go.AddComponent<Location>();
    for (Enemy* e : listed) location.enemies.emplace_back(e);
    // Filling the array links nothing yet; the links appear on activation. With no enemies listed
    // all_of is true, so the empty case passes here too.
    EXPECT_TRUE(std::all_of(listed.begin(), listed.end(), [](Enemy* e) { return !e->location; }));
    go.SetActive(true);  // created in the level as it is switched on

    for (Enemy* e : listed) EXPECT_EQ(e->location.get(), &location) << e->name();
    EXPECT_EQ(elsewhere.location.get(), &previous);
    EXPECT_EQ(errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocationLinks,
                         ::testing::Values(LinkCase{"NoEnemies", 0}, LinkCase{"OneEnemy", 1},
                                           LinkCase{"ThreeEnemies", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
