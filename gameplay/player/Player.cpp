#include "gameplay/player/Player.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/levels/Loading.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/Location.h"

namespace Vellmark {

Player::Player() { RegisterMethod("HideLoading", &Player::HideLoading); }

void Player::Init(GameManager* manager) {
    gameManager = manager;
    playerState = PlayerState::Idle;
    health = maxHealth;
    // The overlay goes whatever happens below, so a level that failed never leaves it up.
    Invoke("HideLoading", 1.0f);
    GameLevel* level = manager != nullptr ? manager->currentLevel() : nullptr;
    if (level == nullptr) {
        engine::Debug::LogError("Player.Init: there is no current level");
        return;
    }
    if (engine::Transform* spawn = level->playerSpawnPoint.get()) {
        transform().SetPositionAndRotation(spawn->position(), spawn->rotation());
    } else {
        engine::Debug::LogError("Player.Init: the level has no spawn point");
    }
}

void Player::HideLoading() {
    if (CorvatGames::Loading* loading = CorvatGames::Loading::Instance()) loading->gameObject().SetActive(false);
}

}  // namespace Vellmark
