// The game as it starts: the start scene hands over to the authored game scene,
// which brings the stored level up with the player and the HUD.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/GameScene.h"
#include "content/StartScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/levels/IntroCamera.h"
#include "gameplay/levels/Loading.h"
#include "gameplay/player/Player.h"
#include "gameplay/levels/GameLevel.h"
#include "support/FreshPrefs.h"
#include "support/WorldFixture.h"

namespace {

class GameSceneStartTest : public engine::testing::WorldFixture {
protected:
    GameSceneStartTest() {
        vellmark::content::RegisterStartScene();
        vellmark::content::RegisterGameScene();
    }
    engine::testing::FreshPrefs prefs_;
};

TEST_F(GameSceneStartTest, StoredLevelComesUpWithThePlayerAtItsSpawnPointAndTheOverlayGoes) {
    engine::PlayerPrefs::SetInt("currentLevel", 4);
    engine::SceneManager::LoadScene(vellmark::content::kStartSceneIndex);
    StepSeconds(4.0);  // the SDK's intro, while the game scene loads behind it
    StepFrames(12);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
    Vellmark::GameManager* gm = Vellmark::GameManager::instance();
    ASSERT_NE(gm, nullptr);
    Vellmark::GameLevel* level = gm->currentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->gameObject().name(), "Level 04");
    EXPECT_TRUE(level->Environment->activeSelf());
    ASSERT_NE(gm->player.get(), nullptr);
    EXPECT_EQ(gm->player->gameObject().name(), "Player Dependency Player");
    EXPECT_EQ(gm->player->transform().position(), level->playerSpawnPoint->position());
    EXPECT_EQ(Vellmark::IntroCamera::instance(), nullptr);
    ASSERT_NE(CorvatGames::Loading::Instance(), nullptr);
    EXPECT_TRUE(CorvatGames::Loading::Instance()->gameObject().activeSelf());
    StepSeconds(1.0);
    EXPECT_FALSE(CorvatGames::Loading::Instance()->gameObject().activeSelf());
    EXPECT_TRUE(log().Contains("level 4 (Level 04)"));
    // The shipped start scene names no country-by-IP service: the consent manager warns that it
    // decides on the device region. Nothing else may warn.
    for (const auto& e : log().entries())
        if (e.level != engine::LogLevel::Log && e.message != "No country lookup host is set" &&
            e.message != "Couldn't fetch the country IP, using system region")
            ADD_FAILURE() << e.message;
}

TEST_F(GameSceneStartTest, AfterTheLastLevelTheLoopStartsAgainAtFive) {
    engine::PlayerPrefs::SetInt("currentLevel", 20);
    engine::SceneManager::LoadScene(vellmark::content::kGameSceneIndex);
    StepFrames(10);
    Vellmark::GameManager* gm = Vellmark::GameManager::instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->currentLevel(), nullptr);
    EXPECT_EQ(gm->currentLevel()->gameObject().name(), "Level 05");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentLevel"), 5);
}

}  // namespace
