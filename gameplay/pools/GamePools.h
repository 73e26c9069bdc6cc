#pragma once
// The game manager's twelve pools. Each is made on its first use with the
// template the configuration holds at that moment, and lives as long as this
// set (that is, its game manager).
#include <array>
#include <cstddef>
#include <memory>

#include "gameplay/pools/GameManagerPooler.h"

namespace Vellmark {

class GameConfiguration;

class GamePools {
public:
    enum class Kind : std::size_t {
        Gun,
        Arrow,
        Bullet,
        Rifle,
        Helmet,
        EnemyHealthBar,
        DirtVFX,
        BloodVFX,
        WoodVFX,
        MetalVFX,
        ConcreteVFX,
        WarningRect,
    };
    static constexpr std::size_t kCount = static_cast<std::size_t>(Kind::WarningRect) + 1;

    // A missing configuration is logged and gives a pool with no template
    // (whose GetItem refuses, logged).
    GameManagerPooler& Get(Kind kind, const GameConfiguration* config);

private:
    std::array<std::shared_ptr<GameManagerPooler>, kCount> pools_;
};

}  // namespace Vellmark
