#pragma once
// The game scene of the level tests: overlay, intro camera and the bootstrap
// that makes a game manager over `config`.
#include "HubScene.h"

namespace vellmark_test {

inline void StartGameScene(Vellmark::GameConfiguration& config) {
    CreateOverlay();
    CreateIntroCamera();
    auto& boot = engine::GameObject::Create("Initializer");
    boot.SetActive(false);
    boot.AddComponent<Vellmark::Initializer>().gameManager = TestGameManager(&config);
    boot.SetActive(true);
}

}  // namespace vellmark_test
