#pragma once
// The real game scene for the player's scenario tests: a fresh install with
// the stored level, loaded headless over a scripted finger, with helpers to
// clear a level of its enemies, to wait for a state and to press through the
// real HUD.
#include <gtest/gtest.h>

#include <functional>

#include "content/GameScene.h"
#include "content/StartScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/Location.h"
#include "gameplay/player/Player.h"
#include "gameplay/weapons/Arrow.h"
#include "gameplay/weapons/Bow.h"
#include "support/FreshPrefs.h"
#include "support/WorldFixture.h"

namespace vellmark_test {

class PlayerScene : public engine::testing::WorldFixture {
protected:
    PlayerScene() {
        vellmark::content::RegisterStartScene();
        vellmark::content::RegisterGameScene();
        finger = &world().Service<engine::InputSystem>().UseSource<engine::ScriptedInputSource>();
    }
    ~PlayerScene() override {
        Vellmark::InputManager::InitialClick.Clear();
        Vellmark::InputManager::Clicked.Clear();
        Vellmark::InputManager::ClickedUp.Clear();
        Vellmark::InputManager::ClickHold.Clear();
    }

    // Loads the game scene at `level` and steps until the player stands at its spawn point.
    void StartLevel(int level) {
        engine::PlayerPrefs::SetInt("currentLevel", level);
        engine::SceneManager::LoadScene(vellmark::content::kGameSceneIndex);
        StepFrames(8);
        ASSERT_NE(gm(), nullptr);
        ASSERT_NE(player(), nullptr);
        ASSERT_NE(gm()->currentLevel(), nullptr);
    }

    Vellmark::GameManager* gm() const { return Vellmark::GameManager::instance(); }
    Vellmark::Player* player() const {
        Vellmark::GameManager* g = gm();
        return g != nullptr ? g->player.get() : nullptr;
    }
    Vellmark::GameLevel& level() const { return *gm()->currentLevel(); }
    Vellmark::Location& location(int i) const { return *level().locations[static_cast<std::size_t>(i)].get(); }

    // Every enemy of the level goes: a level that only the player walks.
    void RemoveEnemies() {
        for (auto& l : level().locations)
            for (auto& e : l->enemies)
                if (Vellmark::Enemy* enemy = e.get()) engine::Destroy(enemy->gameObject());
    }
    // Marks the location's enemies dead and raises its clear, as the last kill does.
    void ClearLocation(Vellmark::Location& l) {
        for (auto& e : l.enemies)
            if (Vellmark::Enemy* enemy = e.get()) enemy->isDead = true;
        gm()->LocationCleared.Raise(&l);
    }

    // Steps frames until `done` holds; false after `seconds` of game time.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
    bool WaitForState(Vellmark::PlayerState state, double seconds) {
        return StepUntil([&] { return player() != nullptr && player()->playerState == state; }, seconds);
    }
    // At the level's first cover spot with the aim controls up (1 s after
    // taking cover): the routines are done and the player waits for a press.
    void ReachFirstCover(int levelIndex = 0) {
        StartLevel(levelIndex);
        ASSERT_TRUE(WaitForState(Vellmark::PlayerState::Cover, 30.0));
        ASSERT_TRUE(StepUntil([&] { return gm()->aimController->activeSelf(); }, 2.0));
    }

    engine::testing::FreshPrefs prefs_;
    engine::ScriptedInputSource* finger = nullptr;
};

}  // namespace vellmark_test
