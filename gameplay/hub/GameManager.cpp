/*
 * Carries the hub's short operations: the single live instance, progress calls passed on to
 * progress_, and pool accessors that share one lookup by kind. Awake claims the instance that
 * other components reach through instance(). Money is the one progress value here whose setter
 * also raises an event.
 */
#include "gameplay/hub/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/levels/GameLevel.h"

namespace Vellmark {
namespace {
// A Ref rather than a raw pointer, so a destroyed manager reads as null instead of dangling.
engine::Ref<GameManager> g_instance;
}  // namespace

// The string is separate from the C++ name, so renaming the method does not change the name it is
// registered under.
GameManager::GameManager() { RegisterMethod("Init", &GameManager::Init); }

GameManager* GameManager::instance() { return g_instance.get(); }
void GameManager::SetInstance(GameManager* manager) { g_instance = manager; }

GameLevel* GameManager::currentLevel() const { return currentLevel_.get(); }
void GameManager::SetCurrentLevel(GameLevel* level) { currentLevel_ = level; }

void GameManager::Awake() {
    GameManager* live = instance();
    if (live != nullptr && live != this) {
        // A second game manager in the scene removes itself silently.
        engine::Destroy(gameObject());
        // Without this return the duplicate would take over the instance from the live manager.
        return;
    }
    SetInstance(this);
    _isLoaded = true;
}

int GameManager::currentMoney() const { return progress_.money(); }

void GameManager::SetCurrentMoney(int value) {
    // Read before the write, because currentMoney comes from the store: going from 100 to 150 must
    // raise (100, 150), not (150, 150).
    const int old = progress_.money();
    progress_.SetMoney(value);
    OnMoneyChanged.Raise(old, value);
}

int GameManager::currentLevelNumber() const { return progress_.levelIndex(); }
void GameManager::SetCurrentLevelNumber(int value) { progress_.SetLevelIndex(value); }
int GameManager::levelNumberToDisplay() const { return progress_.levelToDisplay(); }
void GameManager::SetLevelNumberToDisplay(int value) { progress_.SetLevelToDisplay(value); }

// Moves only the displayed number. The index that picks the level is advanced separately in
// WinLevel and may be looped back, so the two can differ.
void GameManager::LevelUp() { progress_.AdvanceLevelToDisplay(); }
void GameManager::SaveAllData() { engine::PlayerPrefs::Save(); }

// Like the accessors below, this may create its pool during the call, using the configuration set
// at that moment, so gameConfiguration should be assigned before the first use.
GameManager::Pooler& GameManager::gunPooler() { return Pool(GamePools::Kind::Gun); }
GameManager::Pooler& GameManager::arrowPooler() { return Pool(GamePools::Kind::Arrow); }
GameManager::Pooler& GameManager::bulletPooler() { return Pool(GamePools::Kind::Bullet); }
GameManager::Pooler& GameManager::riflePooler() { return Pool(GamePools::Kind::Rifle); }
GameManager::Pooler& GameManager::helmetPooler() { return Pool(GamePools::Kind::Helmet); }
GameManager::Pooler& GameManager::enemyHealthBarPooler() { return Pool(GamePools::Kind::EnemyHealthBar); }
GameManager::Pooler& GameManager::dirtVFXPooler() { return Pool(GamePools::Kind::DirtVFX); }
GameManager::Pooler& GameManager::bloodVFXPooler() { return Pool(GamePools::Kind::BloodVFX); }
GameManager::Pooler& GameManager::woodVFXPooler() { return Pool(GamePools::Kind::WoodVFX); }
GameManager::Pooler& GameManager::metalVFXPooler() { return Pool(GamePools::Kind::MetalVFX); }
GameManager::Pooler& GameManager::concreteVFXPooler() { return Pool(GamePools::Kind::ConcreteVFX); }
GameManager::Pooler& GameManager::warningRectPooler() { return Pool(GamePools::Kind::WarningRect); }

}  // namespace Vellmark
