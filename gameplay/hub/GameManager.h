#pragma once
// The game scene's hub: configuration, the current level, the player and the
// objects made for it, the events the gameplay components talk through, the
// object pools and the progress kept in the key-value store. The members are
// the face the gameplay components use; the work is done by its parts:
// GameProgress (the store), GamePools (the twelve pools) and LevelLoader.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"
#include "gameplay/hub/GameConfiguration.h"
#include "gameplay/hub/GameProgress.h"
#include "gameplay/hub/LevelCompletedData.h"
#include "gameplay/pools/GameManagerPooler.h"
#include "gameplay/pools/GamePools.h"

namespace engine {
class Animation;
class AudioSource;
class Canvas;
class GameObject;
class LookAtConstraint;
class ParticleSystem;
class Transform;
}  // namespace engine
namespace Grivel {
class Joystick;
}
class DangerBar;
class HealthBar;

namespace Vellmark {

class AimButtonPanel;
class ArrowFXPooler;
class CameraFollow;
class Enemy;
class EnemyModel;
class GameLevel;
class Location;
class Player;
class UIController;

class GameManager : public engine::MonoBehaviour {
public:
    using Pooler = GameManagerPooler;

    GameManager();

    // The live game manager (absent once destroyed).
    static GameManager* instance();
    static void SetInstance(GameManager* manager);

    engine::Ref<Player> player;
    std::vector<engine::Ref<EnemyModel>> enemyModels;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<HealthBar> healthBar;
    engine::Ref<engine::Animation> uiBloodAnimation;
    engine::Ref<engine::ParticleSystem> particleSystemHit;
    engine::Ref<engine::Transform> endLocation;
    engine::Ref<CameraFollow> cameraFollow;
    engine::Ref<Grivel::Joystick> joystick;
    engine::Ref<engine::LookAtConstraint> lookAtConstraint;
    engine::Ref<engine::GameObject> aimController;
    engine::Ref<DangerBar> dangerBar;
    engine::Ref<engine::Canvas> canvas1;
    engine::Ref<ArrowFXPooler> arrowFXPooler;
    engine::Ref<AimButtonPanel> aimButtonPanel;
    engine::Ref<UIController> uiController;
    engine::Ref<GameConfiguration> gameConfiguration;

    bool _isLoaded = false;
    bool _isInitialized = false;
    bool _isUIInitialized = false;
    int _levelLoopMin = 5;
    int _levelLoopMax = 19;

    GameLevel* currentLevel() const;
    void SetCurrentLevel(GameLevel* level);

    // The events. Raising one without handlers does nothing.
    engine::Event<Enemy*> SilentHit;
    engine::Event<> AlertEnemies;
    engine::Event<engine::Transform*, float> DeathCamera;
    engine::Event<Location*> LocationActivated;
    engine::Event<Location*> LocationCleared;
    engine::Event<> AimTriggered;
    engine::Event<> ShootArrow;
    engine::Event<> Reload;
    engine::Event<> Die;
    engine::Event<LevelCompletedData> LevelCompleted;
    engine::Event<> LevelCompleted2;
    engine::Event<> InitLevel;
    engine::Event<int, int> OnMoneyChanged;

    // Progress in the key-value store: every read goes to the store, every
    // write stores at once.
    int currentMoney() const;
    // Stores, then raises OnMoneyChanged(old, new), also when they are equal.
    void SetCurrentMoney(int value);
    int currentLevelNumber() const;
    void SetCurrentLevelNumber(int value);
    int levelNumberToDisplay() const;
    void SetLevelNumberToDisplay(int value);

    // The twelve pools, each made on first use with the template the
    // configuration holds at that moment.
    Pooler& gunPooler();
    Pooler& arrowPooler();
    Pooler& bulletPooler();
    Pooler& riflePooler();
    Pooler& helmetPooler();
    Pooler& enemyHealthBarPooler();
    Pooler& dirtVFXPooler();
    Pooler& bloodVFXPooler();
    Pooler& woodVFXPooler();
    Pooler& metalVFXPooler();
    Pooler& concreteVFXPooler();
    Pooler& warningRectPooler();

    // The end of a won level: stores the next level index and raises
    // LevelCompleted, as one batch of stored writes together with what its
    // handlers store (the level's reward, owed until the roll-up pays it). A run
    // that ends anywhere in it leaves the level either still to win or won with
    // its reward kept.
    void WinLevel(const LevelCompletedData& data);
    // One more mission (the counter stays at the largest int rather than wrap).
    void LevelUp();
    void LoadAllData() { _isLoaded = true; }
    // Every progress write is stored when it returns; this only asks the store
    // to flush whatever it still holds. Nothing calls it.
    void SaveAllData();

    // Level loading. Init (re)starts InitAsync; an initialisation still
    // running is stopped first, so two InitLevel raises in one frame bring up
    // one level, not two.
    void Init();
    engine::Routine InitAsync();
    void LoopLevels();
    // Step 1 of InitAsync, despite its name synchronous: applies the level
    // loop and makes the level for the stored index before it returns
    // (a level still standing is ended first, so there is only ever one).
    // The pools then get the items and tween slots the level's fight needs
    // at once (LevelPoolSizes), so that the fight allocates nothing.
    void LoadLevelAsync();
    void EndLevel(GameLevel* level);
    void InitPlayer();
    void InitUI();
    void InitPlayerDependencies();
    static void ChangeName(engine::GameObject& object);

    void Awake() override;
    void Start() override;

private:
    const GameConfiguration* config() const { return gameConfiguration.get(); }
    Pooler& Pool(GamePools::Kind kind) { return pools_.Get(kind, config()); }
    void PrewarmPools(const GameLevel& level);

    engine::Ref<GameLevel> currentLevel_;
    GameProgress progress_;
    GamePools pools_;
    engine::RoutineHandle initRoutine_;
};

}  // namespace Vellmark
