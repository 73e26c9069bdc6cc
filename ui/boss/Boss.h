#pragma once
// One boss of the selection carousel. The asset's object name identifies it in the
// key-value store: the boss counts as unlocked while "bossButtonBossId" + that name exists.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

class Boss : public engine::Object {
public:
    std::string bossName;
    engine::Ref<engine::Sprite> _bossSprite;
    int reward = 0;
    int levelNumberUnlocked = 0;

    // "bossButtonBossId" + the asset's name.
    std::string UnlockKey() const { return "bossButtonBossId" + name(); }
};
