/*
 * Builds the objects that tests of the game hub need, without real assets. Most helpers register a
 * template under a "test." name with a callback that fills in the root object, and
 * TestConfiguration gathers these templates and the levels into one configuration. TestGameManager
 * then wraps a pointer to that configuration in a template of its own. CreateOverlay and
 * CreateIntroCamera differ: they make live objects straight away and return the component a test
 * works with.
 */
#pragma once
// A small game scene for the hub's tests: a configuration whose templates are
// bare objects with the right components, and twenty (or fewer) tiny levels,
// each with its index as money and its spawn point at x = index.
#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/LookAtConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/AimButtonPanel.h"
#include "gameplay/AimTriggerButton.h"
#include "gameplay/ArrowFXPooler.h"
#include "gameplay/CameraFollow.h"
#include "gameplay/DangerBar.h"
#include "gameplay/GameManager.h"
#include "gameplay/HealthBar.h"
#include "gameplay/Initializer.h"
#include "gameplay/IntroCamera.h"
#include "gameplay/Joystick.h"
#include "gameplay/Loading.h"
#include "gameplay/Player.h"
#include "gameplay/levels/GameLevel.h"
#include "ui/UIController.h"

namespace vellmark_test {

template <class T>
engine::Template ComponentTemplate(const std::string& name) {
    // The name is captured by value, because the callback is kept by the template and may run
    // after this function has returned.
    return engine::Templates::Register("test." + name, [name](engine::GameObject& root) {
        root.SetName(name);
        root.AddComponent<T>();
    });
}

// The index shows up in the name, the money and the spawn point, so a test can tell from any of
// them which level it got. Level 3 has money 3 and spawns at (3, 0, 0).
inline engine::Template TestLevel(int index) {
    const std::string name = "test.Level" + std::to_string(index);
    return engine::Templates::Register(name, [index](engine::GameObject& root) {
        root.SetName("Level " + std::to_string(index));
        auto& level = root.AddComponent<Vellmark::GameLevel>();
        level.money = index;
        auto& nav = engine::GameObject::Create("NavMesh", root);
        auto& env = engine::GameObject::Create("Environment", root);
        auto& game = engine::GameObject::Create("Game", root);
        // The three parts start inactive, so a test can see whether the code under test switches
        // them on.
        for (auto* g : {&nav, &env, &game}) g->SetActive(false);
        auto& spawn = engine::GameObject::Create("Spawn", root);
        spawn.transform().SetPosition({static_cast<float>(index), 0, 0});
        // The level refers to children of its own root, so these pointers are set inside the
        // callback, where the objects exist.
        level.NavMesh = &nav;
        level.Environment = &env;
        level.Game = &game;
        level.playerSpawnPoint = &spawn.transform();
    });
}

// The configuration asset of these tests, with `levels` entries.
inline std::unique_ptr<Vellmark::GameConfiguration> TestConfiguration(int levels = 20) {
    auto c = std::make_unique<Vellmark::GameConfiguration>();
    // The root is registered with a RectTransform because a Canvas on a plain transform is
    // reported as an error.
    c->_canvas1 = engine::Templates::Register<engine::RectTransform>("test.Canvas", [](engine::GameObject& root) {
        root.SetName("Canvas");
        root.AddComponent<engine::Canvas>();
    });
    c->_healthBar = ComponentTemplate<HealthBar>("HealthBar");
    c->_uiBloodAnimation = ComponentTemplate<engine::Animation>("Blood");
    c->_particleSystemHit = ComponentTemplate<engine::ParticleSystem>("HitMarker");
    c->_endLocation = engine::Templates::Register("test.EndLocation",
                                                  [](engine::GameObject& root) { root.SetName("EndLocation"); });
    c->_aimController = engine::Templates::Register("test.AimController",
                                                    [](engine::GameObject& root) { root.SetName("AimController"); });
    c->_joystick = engine::Templates::Register<engine::RectTransform>("test.Joystick", [](engine::GameObject& root) {
        root.SetName("Joystick");
        // The knob is created before the Joystick component is added, so the child is already
        // there when the component arrives.
        engine::GameObject::Create<engine::RectTransform>("Knob", root);
        root.AddComponent<Grivel::Joystick>();
    });
    c->_cameraFollow = engine::Templates::Register("test.CameraFollow", [](engine::GameObject& root) {
        root.SetName("CameraFollow");
        root.AddComponent<Vellmark::CameraFollow>();
        root.AddComponent<engine::LookAtConstraint>();
    });
    c->_dangerBar = ComponentTemplate<DangerBar>("DangerBar");
    c->_arrowFXPooler = ComponentTemplate<Vellmark::ArrowFXPooler>("ArrowFX");
    c->_aimButtonPanel =
        engine::Templates::Register<engine::RectTransform>("test.AimButtonPanel", [](engine::GameObject& root) {
            root.SetName("AimButtonPanel");
            auto& button = engine::GameObject::Create<engine::RectTransform>("AimTriggerButton", root);
            // The right side of an assignment is evaluated first in C++17, so the trigger button's
            // component exists before the panel's is added.
            root.AddComponent<Vellmark::AimButtonPanel>().aimTriggerButton =
                &button.AddComponent<Vellmark::AimTriggerButton>();
        });
    c->_player = ComponentTemplate<Vellmark::Player>("Player");
    c->_uiController = engine::Templates::Register("test.UIController", [](engine::GameObject& root) {
        root.SetName("UIController");
        auto& ui = root.AddComponent<UIController>();
        auto& money = engine::GameObject::Create("MoneyUI", root);
        ui.moneyUI = &money;
    });
    // Entry i holds the level with index i, so position in the list and money agree. A count of 0
    // leaves the list empty.
    for (int i = 0; i < levels; ++i) c->_gameLevels.push_back(TestLevel(i));
    return c;
}

// The game manager template over `config`, with its audio source.
inline engine::Template TestGameManager(Vellmark::GameConfiguration* config) {
    // Only the raw pointer is captured. The caller keeps ownership and must hold the configuration
    // alive for as long as the template may be instantiated.
    return engine::Templates::Register("test.GameManager", [config](engine::GameObject& root) {
        root.SetName("GameManager");
        root.AddComponent<engine::AudioSource>();
        // The configuration is assigned once AddComponent has returned, so code that runs inside
        // that call does not see it yet.
        root.AddComponent<Vellmark::GameManager>().gameConfiguration = config;
    });
}

// The loading overlay, shown, with its fill image and text.
inline CorvatGames::Loading& CreateOverlay() {
    auto& root = engine::GameObject::Create<engine::RectTransform>("Loading");
    // The overlay is built while inactive and switched on last. Whatever runs on activation then
    // finds the image and the text already assigned; activating it earlier would expose unset
    // fields.
    root.SetActive(false);
    root.AddComponent<engine::Canvas>();
    auto& img = engine::GameObject::Create<engine::RectTransform>("Fill", root);
    auto& image = img.AddComponent<engine::Image>();
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Radial360);
    auto& txt = engine::GameObject::Create<engine::RectTransform>("Text", root);
    auto& text = txt.AddComponent<engine::Text>();
    auto& loading = root.AddComponent<CorvatGames::Loading>();
    loading.loadingImg = &image;
    loading.loadingText = &text;
    root.SetActive(true);
    return loading;
}

inline Vellmark::IntroCamera& CreateIntroCamera() {
    auto& go = engine::GameObject::Create("IntroCamera");
    // The camera is added before the IntroCamera component, so it is already on the object when
    // that one is added.
    go.AddComponent<engine::Camera>();
    return go.AddComponent<Vellmark::IntroCamera>();
}

}  // namespace vellmark_test
