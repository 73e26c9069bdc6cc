/*
 * Builds pools on demand: Get picks the slot of the asked kind and, if it is empty, fills it with
 * a pool on the template returned by the getter at the same index of kTemplates. The table and
 * GamePools::Kind must therefore keep the same order and length.
 */
#include "gameplay/pools/GamePools.h"

#include "engine/platform/Log.h"
#include "gameplay/hub/GameConfiguration.h"

namespace Vellmark {
namespace {

using TemplateOf = const engine::Template& (GameConfiguration::*)() const;

// In the order of GamePools::Kind.
constexpr std::array<TemplateOf, GamePools::kCount> kTemplates{
    &GameConfiguration::Gun,     &GameConfiguration::Arrow,          &GameConfiguration::Bullet,
    &GameConfiguration::Rifle,   &GameConfiguration::Helmet,         &GameConfiguration::EnemyHealthBar,
    &GameConfiguration::DirtVFX, &GameConfiguration::BloodVFX,       &GameConfiguration::WoodVFX,
    &GameConfiguration::MetalVFX, &GameConfiguration::ConcreteVFX,   &GameConfiguration::warningRectPrefab,
};

}  // namespace

GameManagerPooler& GamePools::Get(Kind kind, const GameConfiguration* config) {
    std::shared_ptr<GameManagerPooler>& pool = pools_[static_cast<std::size_t>(kind)];
    if (!pool) {
        if (config == nullptr) engine::Debug::LogError("GameManager: no configuration asset; the pool has no template");
        // A shared_ptr has to own the pool, since Arrow::Start calls shared_from_this on one. The
        // pool then stays in its slot, so a configuration passed later does not change its
        // template.
        pool = std::make_shared<GameManagerPooler>(
            config != nullptr ? (config->*kTemplates[static_cast<std::size_t>(kind)])() : engine::Template{});
    }
    return *pool;
}

}  // namespace Vellmark
