#pragma once
// One sub-page of a shop page: its items in display order and the price of unlocking a
// random one. Its saved state is the unlock order, the items' saved states by position and
// that price; names and layout stay as authored.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/storage/JsonField.h"
#include "engine/ui/Sprite.h"
#include "ui/shop/ShopElementData.h"

namespace Shop {

class SubPageData {
public:
    enum class AdButtonType : std::int32_t { unlockRandom = 0, grantMoney = 1, noButtonAndgrandMoney = 2 };

    struct SaveObjectSubPage {
        std::vector<std::int32_t> unlockOrder;
        std::vector<ShopElementData::SaveObjectElementData> elementDatas;
        std::int32_t unlockRandomCost = 0;

        static constexpr auto Fields() {
            using S = SaveObjectSubPage;
            return std::tuple{engine::Field("unlockOrder", &S::unlockOrder),
                              engine::Field("elementDatas", &S::elementDatas),
                              engine::Field("unlockRandomCost", &S::unlockRandomCost)};
        }
    };

    std::int32_t increaseAmount = 0;
    std::string pageName;
    std::string name;
    std::vector<ShopElementData> elementDatas;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::int32_t> unlockOrder;
    engine::Ref<engine::Sprite> backgroundImage;
    engine::Color backgroundImageColor = engine::Color::white();
    engine::Ref<engine::Sprite> defaultBackgroundImage;
    engine::Color defaultBackgroundImageColor = engine::Color::white();
    engine::Color pageColor = engine::Color::white();
    engine::Color bacgroundPageColor = engine::Color::white();
    AdButtonType adButtonType = AdButtonType::unlockRandom;
    std::int32_t adButtonMoneyGrant = 0;
    std::int32_t unlockRandomCost = 0;
    bool thereAreButtons = false;

    SaveObjectSubPage GetASaveObject() const;
    // Restores the items that both the record and this sub-page have, by position; the
    // others keep what they hold. False when the counts differ.
    bool Load(const SaveObjectSubPage& saved);
    // MakeVisible on the first `progression` items (as many as there are).
    void MakeVisible(const SaveObjectSubPage& saved, int progression);
    void IncreaseUnlockRandomCost() { unlockRandomCost += increaseAmount; }
    void AddElement(const ShopElementData& item) { elementDatas.push_back(item); }
    void RemoveElement(const ShopElementData& item);
};

}  // namespace Shop
