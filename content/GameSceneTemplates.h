#pragma once
// Templates of the game scene's own objects: the game manager, the player, the
// follow camera, the arrow-effects object and the HUD coordinator.
#include "engine/core/Template.h"

namespace vellmark::content {

inline constexpr const char* kGameConfigurationPath = "Vellmark/GameConfiguration";

struct GameSceneTemplates {
    engine::Template gameManager;
    engine::Template player;
    engine::Template cameraFollow;
    engine::Template arrowFXPooler;
    engine::Template uiController;
};

// Registers them (once per process; again is harmless).
const GameSceneTemplates& RegisterGameSceneTemplates();

}  // namespace vellmark::content
