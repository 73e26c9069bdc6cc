// GameManager: bringing a level up in seven steps, one frame apart, and the
// first-time creation of the player's scene objects.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/LookAtConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/platform/Log.h"
#include "engine/render/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/RoutineWaits.h"
#include "engine/ui/Canvas.h"
#include "gameplay/input/AimButtonPanel.h"
#include "gameplay/weapons/ArrowFXPooler.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/hud/DangerBar.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/hud/HealthBar.h"
#include "gameplay/levels/IntroCamera.h"
#include "gameplay/input/Joystick.h"
#include "gameplay/levels/Loading.h"
#include "gameplay/player/Player.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/Location.h"
#include "ui/UIController.h"

namespace Vellmark {
namespace {

// Instantiates one of the player's dependencies and names it. A missing
// template is an error in the content; the rest of the set-up still runs.
engine::GameObject* CreateDependency(const engine::Template& t, std::string_view role, engine::Transform* parent) {
    if (!t) {
        engine::Debug::LogError(std::string("GameManager: the configuration has no ") + std::string(role) +
                                " template");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(t, parent);
    if (go != nullptr) GameManager::ChangeName(*go);
    return go;
}

template <class T>
T* CreateDependencyOf(const engine::Template& t, std::string_view role, engine::Transform* parent) {
    engine::GameObject* go = CreateDependency(t, role, parent);
    if (go == nullptr) return nullptr;
    T* component = go->GetComponent<T>();
    if (component == nullptr)
        engine::Debug::LogError("GameManager: the " + std::string(role) + " template lacks its component");
    return component;
}

// One line for the run's log: which level came up and what it holds.
void LogLevelLoaded(const GameLevel& level, int index) {
    int enemies = 0;
    for (const auto& location : level.locations)
        if (const Location* l = location.get()) enemies += static_cast<int>(l->enemies.size());
    engine::Debug::Log("level " + std::to_string(index) + " (" + level.gameObject().name() + "): " +
                       std::to_string(level.locations.size()) + " locations, " + std::to_string(enemies) +
                       " enemies");
}

engine::Transform* TransformOf(engine::Component* c) { return c != nullptr ? &c->transform() : nullptr; }
engine::Transform* TransformOf(engine::GameObject* go) { return go != nullptr ? &go->transform() : nullptr; }

}  // namespace

void GameManager::Start() {
    Init();
    InitLevel.Add(this, &GameManager::Init);
    LevelCompleted2.Add(this, &GameManager::LevelUp);
}

void GameManager::Init() {
    if (CorvatGames::Loading* loading = CorvatGames::Loading::Instance()) {
        loading->BeforeLoadScene();
    } else {
        engine::Debug::LogError("GameManager: there is no loading overlay to show");
    }
    StartCoroutine(InitAsync());
}

engine::Routine GameManager::InitAsync() {
    // 0: the previous level goes.
    if (GameLevel* previous = currentLevel()) EndLevel(previous);
    co_await engine::WaitForEndOfFrame();

    // 1: the level for the stored index.
    LoadLevelAsync();
    co_await engine::WaitForEndOfFrame();

    GameLevel* level = currentLevel();
    // 2: its navigation geometry.
    if (level != nullptr)
        if (engine::GameObject* nav = level->NavMesh.get()) nav->SetActive(true);
    co_await engine::WaitForEndOfFrame();

    // 3: the navigation meshes, in order.
    level = currentLevel();
    if (level != nullptr) {
        const auto started = std::chrono::steady_clock::now();
        int polygons = 0;
        for (auto& surface : level->navMeshSurfaces)
            if (engine::NavMeshSurface* s = surface.get()) {
                s->BuildNavMesh();
                if (const engine::NavMeshData* data = s->navMeshData()) polygons += data->counts().polygons;
            }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        char text[96];
        std::snprintf(text, sizeof(text), "navigation mesh built in %.1f ms (%d polygons)", ms, polygons);
        engine::Debug::Log(text);
    }
    co_await engine::WaitForEndOfFrame();

    // 4: scenery, then the gameplay objects.
    level = currentLevel();
    if (level != nullptr) {
        if (engine::GameObject* env = level->Environment.get()) env->SetActive(true);
        if (engine::GameObject* game = level->Game.get()) game->SetActive(true);
    }
    co_await engine::WaitForEndOfFrame();

    // 5 and 6 run to their end at once.
    InitPlayer();
    co_await engine::WaitForEndOfFrame();
    InitUI();
}

void GameManager::LoopLevels() {
    const int index = currentLevelNumber();
    SetCurrentLevelNumber(index > _levelLoopMax ? _levelLoopMin : index);
}

void GameManager::LoadLevelAsync() {
    LoopLevels();
    const GameConfiguration* c = config();
    if (c == nullptr || c->GameLevels().empty()) {
        engine::Debug::LogError("GameManager: the configuration has no levels");
        SetCurrentLevel(nullptr);
        return;
    }
    int index = currentLevelNumber();
    const int count = static_cast<int>(c->GameLevels().size());
    if (index < 0 || index >= count) {
        engine::Debug::LogError("GameManager: stored level index " + std::to_string(index) +
                                " names no level (the list has " + std::to_string(count) + "); playing level 0");
        index = 0;
    }
    GameLevel* level = engine::Instantiate<GameLevel>(c->GameLevels()[static_cast<std::size_t>(index)]);
    if (level == nullptr && index != 0) {
        // A level that cannot be made (its file is broken) must not leave the player without one.
        engine::Debug::LogError("GameManager: level " + std::to_string(index) + " could not be made; playing level 0");
        index = 0;
        level = engine::Instantiate<GameLevel>(c->GameLevels().front());
    }
    SetCurrentLevel(level);
    if (level != nullptr) LogLevelLoaded(*level, index);
}

void GameManager::EndLevel(GameLevel* level) {
    if (level != nullptr) engine::Destroy(level->gameObject());
}

void GameManager::InitPlayer() {
    // Runs to its end at once; a failure ends this step only.
    try {
        InitPlayerDependencies();
        if (Player* p = player.get()) {
            p->Init(this);
        } else {
            engine::Debug::LogError("GameManager: there is no player to initialise");
        }
    } catch (const std::exception& e) {
        engine::Debug::LogException("GameManager.InitPlayer", e.what());
    }
}

void GameManager::InitUI() {
    try {
        if (!_isUIInitialized) {
            audioSource = GetComponent<engine::AudioSource>();
            _isUIInitialized = true;
            const GameConfiguration* c = config();
            if (c == nullptr || !c->uiControllerPrefab()) {
                engine::Debug::LogError("GameManager: the configuration has no UI controller template");
            } else {
                uiController = engine::Instantiate<UIController>(c->uiControllerPrefab());
            }
            if (UIController* ui = uiController.get()) ui->Init(this);
        }
        if (UIController* ui = uiController.get())
            if (engine::GameObject* money = ui->moneyUI.get()) money->SetActive(false);
        if (engine::AudioSource* audio = audioSource.get()) audio->Play();
    } catch (const std::exception& e) {
        engine::Debug::LogException("GameManager.InitUI", e.what());
    }
}

void GameManager::InitPlayerDependencies() {
    if (_isInitialized) return;
    _isInitialized = true;
    const GameConfiguration* c = config();
    if (c == nullptr) {
        engine::Debug::LogError("GameManager: no configuration asset; the player's objects cannot be made");
        return;
    }
    canvas1 = CreateDependencyOf<engine::Canvas>(c->canvas1Prefab(), "canvas", nullptr);
    engine::Transform* canvas = TransformOf(canvas1.get());
    healthBar = CreateDependencyOf<HealthBar>(c->healthBarPrefab(), "health bar", canvas);
    uiBloodAnimation = CreateDependencyOf<engine::Animation>(c->uiBloodAnimationPrefab(), "blood overlay", canvas);
    particleSystemHit =
        CreateDependencyOf<engine::ParticleSystem>(c->particleSystemHitPrefab(), "hit marker", nullptr);
    endLocation = TransformOf(CreateDependency(c->endLocationPrefab(), "aim end marker", nullptr));
    aimController = CreateDependency(c->aimControllerPrefab(), "aim controls", nullptr);
    engine::Transform* aim = TransformOf(aimController.get());
    joystick = CreateDependencyOf<Grivel::Joystick>(c->joystickPrefab(), "joystick", aim);

    if (IntroCamera* intro = IntroCamera::instance()) {
        engine::Destroy(intro->gameObject());
    } else {
        engine::Debug::LogError("GameManager: there is no intro camera to replace");
    }

    cameraFollow = CreateDependencyOf<CameraFollow>(c->cameraFollowPrefab(), "follow camera", nullptr);
    if (CameraFollow* follow = cameraFollow.get()) lookAtConstraint = follow->GetComponent<engine::LookAtConstraint>();
    dangerBar = CreateDependencyOf<DangerBar>(c->dangerBarPrefab(), "danger bar", canvas);
    arrowFXPooler = CreateDependencyOf<ArrowFXPooler>(c->arrowFXPoolerPrefab(), "arrow effects", nullptr);
    aimButtonPanel = CreateDependencyOf<AimButtonPanel>(c->aimButtonPanelPrefab(), "aim button panel", aim);
    player = CreateDependencyOf<Player>(c->playerPrefab(), "player", nullptr);
}

void GameManager::ChangeName(engine::GameObject& object) { object.SetName("Player Dependency " + object.name()); }

}  // namespace Vellmark
