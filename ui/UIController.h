#pragma once
// The HUD coordinator, created by the game manager at its first UI set-up.
// It holds the money counter; the level-end flow builds on it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace Vellmark {
class GameManager;
}

class UIController : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> moneyUI;
    engine::Ref<Vellmark::GameManager> gameManager;

    void Init(Vellmark::GameManager* manager);
};
