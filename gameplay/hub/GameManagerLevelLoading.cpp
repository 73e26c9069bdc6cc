// GameManager: bringing a level up in seven steps, one frame apart, and the
// first-time creation of the player's scene objects.
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/LookAtConstraint.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/DelayedCallQueue.h"
#include "engine/platform/Log.h"
#include "engine/render/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Tweens.h"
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
#include "gameplay/levels/LevelLoader.h"
#include "gameplay/pools/LevelPoolSizes.h"
#include "ui/UIController.h"
#include "ui/levelend/MoneyUI.h"

namespace Vellmark {
namespace {

// Instantiates one of the player's dependencies and names it. A missing
// template is an error in the content; the rest of the set-up still runs.
engine::GameObject* CreateDependency(const engine::Template& t, std::string_view role, engine::Transform* parent) {
    // Null is a normal result here: callers store it in their field, and as a parent it simply
    // means none.
    if (!t) {
        engine::Debug::LogError(std::string("GameManager: the configuration has no ") + std::string(role) +
                                " template");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(t, parent);
    // An object named "Canvas" becomes "Player Dependency Canvas".
    if (go != nullptr) GameManager::ChangeName(*go);
    return go;
}

template <class T>
T* CreateDependencyOf(const engine::Template& t, std::string_view role, engine::Transform* parent) {
    engine::GameObject* go = CreateDependency(t, role, parent);
    if (go == nullptr) return nullptr;
    T* component = go->GetComponent<T>();
    // The object stays in the scene even when its component is absent; only the returned pointer,
    // and so the manager's field, is null.
    if (component == nullptr)
        engine::Debug::LogError("GameManager: the " + std::string(role) + " template lacks its component");
    return component;
}

// These two overloads carry null through, so a dependency that failed to appear can be passed on
// as a parent without a check at each call.
engine::Transform* TransformOf(engine::Component* c) { return c != nullptr ? &c->transform() : nullptr; }
engine::Transform* TransformOf(engine::GameObject* go) { return go != nullptr ? &go->transform() : nullptr; }

}  // namespace

void GameManager::Start() {
    // The first level is started directly; later ones start when InitLevel is raised.
    Init();
    InitLevel.Add(this, &GameManager::Init);
    LevelCompleted2.Add(this, &GameManager::LevelUp);
}

void GameManager::Init() {
    // The overlay goes up before any step runs. If there is none, loading continues without it.
    if (CorvatGames::Loading* loading = CorvatGames::Loading::Instance()) {
        loading->BeforeLoadScene();
    } else {
        engine::Debug::LogError("GameManager: there is no loading overlay to show");
    }
    // A stopped run can leave a level that is already made but only partly switched on. The new
    // run ends it in its first step.
    StopCoroutine(initRoutine_);
    initRoutine_ = StartCoroutine(InitAsync());
}

// A level that could not be made does not stop the sequence: the steps that need it are skipped,
// and the player and UI are still set up.
engine::Routine GameManager::InitAsync() {
    // 0: the previous level goes.
    if (GameLevel* previous = currentLevel()) EndLevel(previous);
    co_await engine::WaitForEndOfFrame();

    // 1: the level for the stored index.
    LoadLevelAsync();
    co_await engine::WaitForEndOfFrame();

    // The level is fetched again after each wait, because it may have been ended or replaced in
    // between and a pointer kept across the wait could dangle.
    GameLevel* level = currentLevel();
    // 2: its navigation geometry.
    if (level != nullptr)
        if (engine::GameObject* nav = level->NavMesh.get()) nav->SetActive(true);
    co_await engine::WaitForEndOfFrame();

    // 3: the navigation meshes, in order.
    level = currentLevel();
    // Runs after the navigation object is active and before the gameplay objects are switched on,
    // so the meshes exist by the time those objects start.
    if (level != nullptr) LevelLoader::BuildNavigation(*level);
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

void GameManager::LoopLevels() { progress_.LoopLevelIndex(_levelLoopMin, _levelLoopMax); }

void GameManager::LoadLevelAsync() {
    // Must come before currentLevelNumber is read below, so that the level is made for the looped
    // index. After a win at index 7 the store holds 8, and 8 is what the loop gets to adjust.
    LoopLevels();
    // An earlier initialisation stopped after its step 1 leaves its level standing.
    if (GameLevel* standing = currentLevel()) EndLevel(standing);
    // The result may be null; then nothing is prewarmed and the later steps pass over the level.
    SetCurrentLevel(LevelLoader::CreateLevel(config(), currentLevelNumber()));
    if (const GameLevel* level = currentLevel()) PrewarmPools(*level);
}

void GameManager::PrewarmPools(const GameLevel& level) {
    const LevelPoolSizes sizes = LevelPoolSizes::Of(level, config());
    bulletPooler().Prewarm(sizes.bullets);
    // Every effect pool gets the full count, not a share of it: with effectsPerSurface at 8, the
    // five pools are asked for 40 effects in total.
    for (GamePools::Kind effect : {GamePools::Kind::DirtVFX, GamePools::Kind::BloodVFX, GamePools::Kind::WoodVFX,
                                   GamePools::Kind::MetalVFX, GamePools::Kind::ConcreteVFX})
        Pool(effect).Prewarm(sizes.effectsPerSurface);
    engine::Tweens::SetCapacity(sizes.tweens);
    // Delayed calls belong to this object's world, whereas the tween capacity above is set
    // engine-wide.
    gameObject().world().delayedCalls().Reserve(sizes.delayedCalls);
}

void GameManager::EndLevel(GameLevel* level) { LevelLoader::EndLevel(level); }

void GameManager::InitPlayer() {
    // Runs to its end at once; a failure ends this step only.
    engine::InvokeGuarded(this, "InitPlayer", [&] {
        // Comes first because it fills the player field tested next. On later levels it returns at
        // once, and the same player is initialised again.
        InitPlayerDependencies();
        if (Player* p = player.get()) {
            p->Init(this);
        } else {
            engine::Debug::LogError("GameManager: there is no player to initialise");
        }
    });
}

void GameManager::InitUI() {
    engine::InvokeGuarded(this, "InitUI", [&] {
        // This block runs for the first level only. The flag is set before the template is tested,
        // so a missing UI controller is reported once and not tried again on later levels.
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
        // From here on the step repeats for every level: the money display is hidden again and the
        // audio is started.
        if (UIController* ui = uiController.get())
            if (MoneyUI* money = ui->moneyUI.get()) money->gameObject().SetActive(false);
        if (engine::AudioSource* audio = audioSource.get()) audio->Play();
    });
}

void GameManager::InitPlayerDependencies() {
    if (_isInitialized) return;
    // Set before the configuration is checked, so the set-up is attempted once per manager,
    // whether or not it succeeds.
    _isInitialized = true;
    const GameConfiguration* c = config();
    if (c == nullptr) {
        engine::Debug::LogError("GameManager: no configuration asset; the player's objects cannot be made");
        return;
    }
    // Created ahead of the bars and the overlay because it is their parent. The aim controls come
    // before the joystick and aim button panel for the same reason.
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

    // Happens only on the first level, since later calls return at the top. A missing intro camera
    // is logged, and the follow camera is still made.
    if (IntroCamera* intro = IntroCamera::instance()) {
        engine::Destroy(intro->gameObject());
    } else {
        engine::Debug::LogError("GameManager: there is no intro camera to replace");
    }

    cameraFollow = CreateDependencyOf<CameraFollow>(c->cameraFollowPrefab(), "follow camera", nullptr);
    // Taken from the follow camera's own object, so without that camera the constraint stays
    // unset.
    if (CameraFollow* follow = cameraFollow.get()) lookAtConstraint = follow->GetComponent<engine::LookAtConstraint>();
    dangerBar = CreateDependencyOf<DangerBar>(c->dangerBarPrefab(), "danger bar", canvas);
    arrowFXPooler = CreateDependencyOf<ArrowFXPooler>(c->arrowFXPoolerPrefab(), "arrow effects", nullptr);
    aimButtonPanel = CreateDependencyOf<AimButtonPanel>(c->aimButtonPanelPrefab(), "aim button panel", aim);
    // Made last, so the fields above are already filled when the player's object is created and
    // when InitPlayer hands this manager to Player::Init.
    player = CreateDependencyOf<Player>(c->playerPrefab(), "player", nullptr);
}

// Adds the prefix on each call without looking for an existing one, so it should run once per
// object.
void GameManager::ChangeName(engine::GameObject& object) { object.SetName("Player Dependency " + object.name()); }

}  // namespace Vellmark
