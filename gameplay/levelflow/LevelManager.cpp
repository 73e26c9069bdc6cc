/*
 * Runs one scene's level from build to reload. Start copies the level references out of
 * levelsScript, and BuildLevel activates the entry picked by the game manager's stored index.
 * LevelComplete and LevelFailed only pass the outcome on to the SDK hooks, the game manager and
 * the UI. The reload is a separate step that UIManager's buttons ask for through ReLoadScene. The
 * other managers are looked up on each call, so a missing one is handled where it is needed.
 */
#include "gameplay/levelflow/LevelManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSettings.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/levelflow/Level.h"
#include "gameplay/levelflow/Levels.h"
#include "gameplay/levelflow/SDKManager.h"
#include "gameplay/levelflow/UIManager.h"
#include "gameplay/levels/Loading.h"

namespace Vellmark {
namespace {
engine::Ref<LevelManager> g_instance;
}  // namespace

LevelManager* LevelManager::instance() { return g_instance.get(); }

void LevelManager::Awake() { g_instance = this; }

void LevelManager::Start() {
    if (Levels* list = levelsScript.get()) {
        // Copies the references, so later changes to the component's own list do not reach this
        // one.
        levels = list->levels;
    } else {
        engine::Debug::LogError("LevelManager: no list of levels is set");
    }
    BuildLevel();
}

void LevelManager::BuildLevel() {
    GameManager* gm = GameManager::instance();
    if (gm == nullptr) {
        engine::Debug::LogError("LevelManager: there is no game manager to read the stored level from");
        return;
    }
    // An empty list ends the build without a message here; Start has already logged an unset one.
    if (levels.empty()) return;
    const int index = gm->currentLevelNumber();
    // The sign is tested before the cast to an unsigned type. With 21 levels, indices 0 to 20 pass
    // and 21 is refused.
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size()) {
        engine::Debug::LogError("LevelManager: the stored level index " + std::to_string(index) +
                                " is beyond the " + std::to_string(levels.size()) + " listed levels");
        return;
    }
    Level* level = levels[static_cast<std::size_t>(index)].get();
    if (level == nullptr) {
        engine::Debug::LogError("LevelManager: listed level " + std::to_string(index) + " is gone");
        return;
    }
    // The returns above leave currentLevel and the render settings as they were.
    currentLevel = level;
    engine::RenderSettings::SetSkybox(level->SkyboxMaterial);
    engine::RenderSettings::SetFogColor(level->FogColor);
    if (engine::GameObject* go = level->level.get()) go->SetActive(true);
    if (SDKManager* sdk = SDKManager::instance()) sdk->LevelStarted();
}

void LevelManager::LevelComplete() {
    if (SDKManager* sdk = SDKManager::instance()) sdk->LevelComplete();
    // A missing game manager is logged but does not stop the UI step below, so the next button can
    // still appear.
    if (GameManager* gm = GameManager::instance()) {
        gm->LevelUp();
    } else {
        engine::Debug::LogError("LevelManager: there is no game manager to count the mission");
    }
    if (UIManager* ui = UIManager::instance()) {
        ui->OnLevelComplete();
    } else {
        engine::Debug::LogError("LevelManager: there is no UI manager to show the next button");
    }
}

void LevelManager::LevelFailed() {
    if (SDKManager* sdk = SDKManager::instance()) sdk->LevelFailed();
    if (UIManager* ui = UIManager::instance()) {
        ui->OnLevelFailed();
    } else {
        engine::Debug::LogError("LevelManager: there is no UI manager to show the retry button");
    }
}

void LevelManager::ReLoadScene() {
    if (CorvatGames::Loading* loading = CorvatGames::Loading::Instance()) loading->BeforeLoadScene();
    engine::SceneManager::LoadSceneAsync(engine::SceneManager::GetActiveScene().buildIndex);
}

}  // namespace Vellmark
