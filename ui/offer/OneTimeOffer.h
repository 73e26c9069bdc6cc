#pragma once
// A popup offering one cosmetic item that is still locked in the shop. On its first frame
// it takes the offer order that the stored "SessionCount" names (set back to 0 when it is
// out of range), offers that order's first locked hat or skin (else the first locked item
// of either page), shows its picture, and shows the lose-it button 2.8 s later. AdSuccess
// unlocks the item in memory and closes the popup; the pages are not saved.
//
// When nothing can be offered (every item unlocked, no orders, no data) an error is
// logged, the picture and the get-it button stay hidden, and the lose-it button still
// comes to close the popup.
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine
namespace Shop {
class ShopElementData;
class ShopPageData;
}  // namespace Shop
class OneTimeOfferData;

class OneTimeOffer : public engine::MonoBehaviour {
public:
    static constexpr std::string_view kSessionCountKey = "SessionCount";
    static constexpr float kLoseItDelay = 2.8f;

    OneTimeOffer();

    engine::Ref<engine::Button> getItButton;
    engine::Ref<engine::Button> loseItButton;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<OneTimeOfferData> data;
    engine::Ref<Shop::ShopPageData> skinShopData;
    engine::Ref<Shop::ShopPageData> hatShopData;

    void Start() override;

    void CloseOneTimeOfferCanvas();
    void AdSuccess();
    void AdFail() {}
    bool CheckIfLocked(int id, const Shop::ShopPageData* page) const;

    // The item on offer; null when nothing is offered. Valid while the pages keep their items.
    const Shop::ShopElementData* offered() const { return _shopElementData; }

private:
    void CheckIfOfferItemHasBeenUnlocked();
    void ArrangeCosmetics();
    void DelayLoseIt();
    void AdButtonFunction() {}

    Shop::ShopElementData* GetElementDataUsingEnumToInt(int id, Shop::ShopPageData* page) const;
    template <class Order>
    Shop::ShopElementData* GetElementDataFromHierarchy(const Order& order) const;
    template <class Order>
    Shop::ShopElementData* GetLockedRewardLastResort(const Order& order) const;
    Shop::ShopElementData* TryGetAnyFromSkinShop() const;
    Shop::ShopElementData* TryGetAnyFromHatShop() const;

    // Looked up again by identity before it is changed (AdSuccess).
    Shop::ShopElementData* _shopElementData = nullptr;
};
