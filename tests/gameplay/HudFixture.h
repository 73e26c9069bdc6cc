#pragma once
// The player's HUD and aim controls as the game manager makes them from the
// authored templates, over a scripted finger, with an input manager in the
// scene. The game manager itself stays inactive: no level is loaded.
#include <memory>

#include "GameFixture.h"
#include "HubScene.h"
#include "content/HudTemplates.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "gameplay/InputManager.h"

namespace vellmark_test {

class HudFixture : public GameFixture {
protected:
    HudFixture() : config(TestConfiguration(1)) {
        vellmark::content::FillHudTemplates(*config);
        engine::GameObject& go = Create("GameManager");
        go.SetActive(false);
        gm = &go.AddComponent<Vellmark::GameManager>();
        gm->gameConfiguration = config.get();
        Vellmark::GameManager::SetInstance(gm);
        finger = &world().Service<engine::InputSystem>().UseSource<engine::ScriptedInputSource>();
        inputManager = &Create("InputManager").AddComponent<Vellmark::InputManager>();
    }
    ~HudFixture() override { ClearInputEvents(); }

    static void ClearInputEvents() {
        Vellmark::InputManager::InitialClick.Clear();
        Vellmark::InputManager::Clicked.Clear();
        Vellmark::InputManager::ClickedUp.Clear();
        Vellmark::InputManager::ClickHold.Clear();
    }

    // The player's objects, made as the first level start makes them.
    void BuildPlayerObjects() {
        CreateIntroCamera();
        gm->InitPlayerDependencies();
    }

    std::unique_ptr<Vellmark::GameConfiguration> config;
    Vellmark::GameManager* gm = nullptr;
    engine::ScriptedInputSource* finger = nullptr;
    Vellmark::InputManager* inputManager = nullptr;
};

}  // namespace vellmark_test
