#pragma once
// The player character. For now it only takes its place at a level's spawn
// point and hides the loading overlay; walking, aiming and shooting build on it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/common/PlayerState.h"

namespace Vellmark {

class GameManager;
class Location;

class Player : public engine::MonoBehaviour {
public:
    Player();

    PlayerState playerState = PlayerState::Idle;
    int health = 100;
    int maxHealth = 100;
    engine::Ref<Location> location;
    engine::Ref<GameManager> gameManager;

    // Places the player at the current level's spawn point and hides the
    // loading overlay 1 second later.
    void Init(GameManager* manager);
    void HideLoading();
};

}  // namespace Vellmark
