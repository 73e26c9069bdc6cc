#include "gameplay/pools/LevelPoolSizes.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/hub/GameConfiguration.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/Location.h"
#include "gameplay/pools/GameItem.h"

namespace Vellmark {
namespace {

// The enemies' attack clips: a pistol fires once a 1.25 s loop; a rifle once
// a 0.5 s loop until its magazine is empty, then reloads for 2 s.
constexpr double kGunShotSeconds = 1.25;
constexpr double kRifleShotSeconds = 0.5;
constexpr double kRifleReloadSeconds = 2.0;
// Tweens of one enemy at once (turning and walking back to its post).
constexpr int kTweensPerEnemy = 2;
// Tweens of the HUD and the menus.
constexpr int kOtherTweens = 64;
// Surfaces with an impact effect of their own (dirt, blood, wood, metal, concrete).
constexpr std::size_t kEffectSurfaces = 5;
// Delayed calls of the enemies, the HUD and the menus.
constexpr std::size_t kOtherDelayedCalls = 64;

double ShotsPerSecond(WeaponType weapon, int magazine) {
    if (weapon != WeaponType::Rifle) return 1.0 / kGunShotSeconds;
    const double shots = magazine > 0 ? magazine : 1;
    return shots / (shots * kRifleShotSeconds + kRifleReloadSeconds);
}

}  // namespace

LevelPoolSizes LevelPoolSizes::Of(const GameLevel& level, const GameConfiguration* config) {
    const int magazine = config != nullptr ? config->MagazineSize() : 10;
    const engine::Transform* spawn = level.playerSpawnPoint.get();
    LevelPoolSizes sizes;
    double shotsPerSecond = 0.0;
    int enemies = 0;
    for (const auto& locationRef : level.locations) {
        const Location* location = locationRef.get();
        if (location == nullptr) continue;
        const engine::Transform* post = location->fireLocation.get();
        if (post == nullptr) post = spawn;
        for (const auto& enemyRef : location->enemies) {
            const Enemy* enemy = enemyRef.get();
            if (enemy == nullptr) continue;
            ++enemies;
            const double rate = ShotsPerSecond(enemy->weaponType, magazine);
            shotsPerSecond += rate;
            // A miss flies to fifty times the vector to its aim, at fifty units
            // a second: a second for each unit of range.
            const double range =
                post != nullptr ? engine::Vector3::Distance(enemy->transform().position(), post->position()) : 0.0;
            sizes.bullets += static_cast<std::size_t>(std::ceil(rate * range));
        }
    }
    sizes.effectsPerSurface = static_cast<std::size_t>(std::ceil(shotsPerSecond * GameItem::kReturnDelay));
    sizes.delayedCalls = kEffectSurfaces * sizes.effectsPerSurface + kOtherDelayedCalls;
    sizes.tweens = static_cast<int>(sizes.bullets) + kTweensPerEnemy * enemies + kOtherTweens;
    return sizes;
}

}  // namespace Vellmark
