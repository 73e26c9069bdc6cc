/*
 * Holds what the boss popup shows: BossPopup makes its cards from the list and copies the sprites,
 * font and sounds onto its own widgets.
 */
#pragma once
// The bosses of the carousel in their order, and the popup's theme.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/AudioClip.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "ui/boss/Boss.h"

class BossData : public engine::Object {
public:
    // The order sets both the card order and the unlocking order, as the popup offers the first
    // boss without an unlock key. Null entries are logged and left out.
    std::vector<engine::Ref<Boss>> _bossData;
    engine::Ref<engine::Sprite> moneySprite;
    engine::Ref<engine::Sprite> backgroundSprite;
    engine::Ref<engine::Sprite> topBarSprite;
    engine::Ref<engine::Sprite> buttonLeftSprite;
    engine::Ref<engine::Sprite> buttonRightSprite;
    engine::Ref<engine::Sprite> playButtonSprite;
    engine::Ref<engine::Sprite> closeButtonSprite;
    engine::Ref<engine::Sprite> rewardBackgroundSprite;
    engine::Ref<engine::Font> font;
    std::shared_ptr<engine::AudioClip> leftSound;
    std::shared_ptr<engine::AudioClip> rightSound;
};
