/*
 * Registers the templates of the game scene's own objects and hands out one shared set of their
 * handles. The game manager, follow camera and arrow effects are built here, while the player and
 * the HUD coordinator come from their own template sets.
 */
#include "content/GameSceneTemplates.h"

#include <memory>

#include "content/CombatTemplates.h"
#include "content/LevelEndTemplates.h"
#include "content/PlayerTemplates.h"
#include "engine/animation/LookAtConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/AudioClip.h"
#include "engine/render/AudioSource.h"
#include "engine/render/Camera.h"
#include "gameplay/weapons/ArrowFXPooler.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/hub/GameManager.h"

namespace vellmark::content {
namespace {

std::shared_ptr<engine::AudioClip> Clip(const char* name, float seconds) {
    return std::make_shared<engine::AudioClip>(name, seconds);
}

GameSceneTemplates Register() {
    GameSceneTemplates t;
    t.gameManager = engine::Templates::Register("GameManager", [](engine::GameObject& root) {
        auto& audio = root.AddComponent<engine::AudioSource>();
        // Static, so all game managers built from this template share one clip.
        static const auto levelStart = Clip("LevelStart", 1.5f);
        audio.SetClip(levelStart);
        audio.SetPlayOnAwake(false);
        auto& gm = root.AddComponent<Vellmark::GameManager>();
        // The load belongs in this builder and not directly in Register(): MakeGameConfiguration()
        // calls RegisterGameSceneTemplates(), which must not be entered again while its static is
        // still being initialised.
        gm.gameConfiguration = engine::Resources::Load<Vellmark::GameConfiguration>(kGameConfigurationPath);
    });
    t.player = RegisterPlayerTemplates().player;
    t.cameraFollow = engine::Templates::Register("CameraFollow", [](engine::GameObject& root) {
        root.SetTag("MainCamera");
        auto& cam = root.AddComponent<engine::Camera>();
        cam.SetFieldOfView(60.0f);
        cam.SetNearClipPlane(0.1f);
        cam.SetFarClipPlane(500.0f);
        root.AddComponent<Vellmark::CameraFollow>();
        root.AddComponent<engine::LookAtConstraint>();
        root.transform().SetPosition({0.0f, 2.0f, -4.0f});
    });
    t.arrowFXPooler = engine::Templates::Register("ArrowFXPooler", [](engine::GameObject& root) {
        root.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
        BuildArrowFX(root);
    });
    t.uiController = RegisterLevelEndTemplates().uiController;
    return t;
}

}  // namespace

const GameSceneTemplates& RegisterGameSceneTemplates() {
    // The first call runs Register(); later calls return the same handles.
    static const GameSceneTemplates templates = Register();
    return templates;
}

}  // namespace vellmark::content
