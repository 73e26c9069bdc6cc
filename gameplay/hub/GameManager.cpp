#include "gameplay/hub/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/levels/GameLevel.h"

namespace Vellmark {
namespace {
engine::Ref<GameManager> g_instance;

constexpr std::string_view kMoneyKey = "currentMoney";
constexpr std::string_view kLevelKey = "currentLevel";
constexpr std::string_view kLevelToDisplayKey = "levelNumberToDisplay";
}  // namespace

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
        return;
    }
    SetInstance(this);
    _isLoaded = true;
}

int GameManager::currentMoney() const { return engine::PlayerPrefs::GetInt(kMoneyKey); }

void GameManager::SetCurrentMoney(int value) {
    const int old = engine::PlayerPrefs::GetInt(kMoneyKey);
    engine::PlayerPrefs::SetInt(kMoneyKey, value);
    OnMoneyChanged.Raise(old, value);
}

int GameManager::currentLevelNumber() const { return engine::PlayerPrefs::GetInt(kLevelKey); }
void GameManager::SetCurrentLevelNumber(int value) { engine::PlayerPrefs::SetInt(kLevelKey, value); }
int GameManager::levelNumberToDisplay() const { return engine::PlayerPrefs::GetInt(kLevelToDisplayKey); }
void GameManager::SetLevelNumberToDisplay(int value) { engine::PlayerPrefs::SetInt(kLevelToDisplayKey, value); }

void GameManager::LevelUp() { SetLevelNumberToDisplay(levelNumberToDisplay() + 1); }

GameManager::Pooler& GameManager::LazyPool(std::shared_ptr<Pooler>& pool,
                                           const engine::Template& (GameConfiguration::*prefab)() const) {
    if (!pool) {
        const GameConfiguration* c = config();
        if (c == nullptr) engine::Debug::LogError("GameManager: no configuration asset; the pool has no template");
        pool = std::make_shared<Pooler>(c != nullptr ? (c->*prefab)() : engine::Template{});
    }
    return *pool;
}

GameManager::Pooler& GameManager::gunPooler() { return LazyPool(_gunPooler, &GameConfiguration::Gun); }
GameManager::Pooler& GameManager::arrowPooler() { return LazyPool(_arrowPooler, &GameConfiguration::Arrow); }
GameManager::Pooler& GameManager::bulletPooler() { return LazyPool(_bulletPooler, &GameConfiguration::Bullet); }
GameManager::Pooler& GameManager::riflePooler() { return LazyPool(_riflePooler, &GameConfiguration::Rifle); }
GameManager::Pooler& GameManager::helmetPooler() { return LazyPool(_helmetPooler, &GameConfiguration::Helmet); }
GameManager::Pooler& GameManager::enemyHealthBarPooler() {
    return LazyPool(_enemyHealthBarPooler, &GameConfiguration::EnemyHealthBar);
}
GameManager::Pooler& GameManager::dirtVFXPooler() { return LazyPool(_dirtVFXPooler, &GameConfiguration::DirtVFX); }
GameManager::Pooler& GameManager::bloodVFXPooler() { return LazyPool(_bloodVFXPooler, &GameConfiguration::BloodVFX); }
GameManager::Pooler& GameManager::woodVFXPooler() { return LazyPool(_woodVFXPooler, &GameConfiguration::WoodVFX); }
GameManager::Pooler& GameManager::metalVFXPooler() { return LazyPool(_metalVFXPooler, &GameConfiguration::MetalVFX); }
GameManager::Pooler& GameManager::concreteVFXPooler() {
    return LazyPool(_concreteVFXPooler, &GameConfiguration::ConcreteVFX);
}
GameManager::Pooler& GameManager::warningRectPooler() {
    return LazyPool(_warningRectPooler, &GameConfiguration::warningRectPrefab);
}

}  // namespace Vellmark
