/*
 * Puts the game's configuration together from the template sets and the level list, and registers
 * a factory for it under kGameConfigurationPath. The scene templates are registered first, because
 * their handles go straight into the fields; three Fill functions then add the HUD, combat and
 * level-end templates.
 */
#include "content/GameConfigurationAsset.h"

#include "content/CombatTemplates.h"
#include "content/GameSceneTemplates.h"
#include "content/HudTemplates.h"
#include "content/LevelEndTemplates.h"
#include "content/LevelTemplates.h"
#include "engine/core/Resources.h"

namespace vellmark::content {

// Ownership of the finished configuration passes to the caller.
std::unique_ptr<Vellmark::GameConfiguration> MakeGameConfiguration() {
    const GameSceneTemplates& scene = RegisterGameSceneTemplates();
    auto c = std::make_unique<Vellmark::GameConfiguration>();
    c->_headshotMultiplier = 3;
    c->_magazineSize = 10;
    c->_player = scene.player;
    c->_cameraFollow = scene.cameraFollow;
    c->_arrowFXPooler = scene.arrowFXPooler;
    c->_uiController = scene.uiController;
    FillHudTemplates(*c);
    FillCombatTemplates(*c);
    FillLevelEndTemplates(*c);
    c->_gameLevels = LevelTemplates();
    return c;
}

void RegisterGameConfigurationAsset() {
    engine::Resources::Register<Vellmark::GameConfiguration>(
        kGameConfigurationPath,
        std::function<std::unique_ptr<Vellmark::GameConfiguration>()>([] { return MakeGameConfiguration(); }));
}

}  // namespace vellmark::content
