/*
 * Start picks the item, dresses the popup for it and schedules the way out. The choice narrows in
 * stages: the stored count selects an order, the order's ids are tried in sequence, and a scan of
 * the pages is the fallback. The result is kept in _shopElementData, a plain pointer into a page's
 * item vector, and null there means that nothing is offered. ArrangeCosmetics and AdSuccess both
 * depend on that pointer, so the choice has to come first.
 */
#include "ui/offer/OneTimeOffer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/offer/OneTimeOfferData.h"
#include "ui/shop/ShopPageData.h"

namespace {

// Takes the first locked item in page order, sub-page by sub-page; a null page counts as having
// none.
Shop::ShopElementData* FirstLocked(Shop::ShopPageData* page) {
    if (page == nullptr) return nullptr;
    for (Shop::SubPageData& sub : page->subPageDatas)
        for (Shop::ShopElementData& item : sub.elementDatas)
            if (item.locked) return &item;
    return nullptr;
}

// Compares addresses only and never reads through `wanted`, so a pointer to an item that has left
// the page is not followed. `found` is written only on a match.
bool Holds(Shop::ShopPageData* page, const Shop::ShopElementData* wanted, Shop::ShopElementData*& found) {
    if (page == nullptr) return false;
    for (Shop::SubPageData& sub : page->subPageDatas)
        for (Shop::ShopElementData& item : sub.elementDatas)
            if (&item == wanted) {
                found = &item;
                return true;
            }
    return false;
}

}  // namespace

// Start schedules the method by this name, so the string here and the one given to Invoke must
// stay equal.
OneTimeOffer::OneTimeOffer() { RegisterMethod("DelayLoseIt", &OneTimeOffer::DelayLoseIt); }

void OneTimeOffer::Start() {
    CheckIfOfferItemHasBeenUnlocked();
    ArrangeCosmetics();
    if (engine::Button* loseIt = loseItButton.get()) loseIt->gameObject().SetActive(false);
    Invoke("DelayLoseIt", kLoseItDelay);
    if (engine::Button* getIt = getItButton.get()) getIt->onClick.AddListener(this, &OneTimeOffer::AdButtonFunction);
}

// Clears the earlier choice first, so the early return leaves nothing on offer. With 3 orders the
// valid counts are 0 to 2: a stored 2 picks the last order, a stored 3 wraps to the first without
// an error, and a stored -1 is logged and also becomes 0.
void OneTimeOffer::CheckIfOfferItemHasBeenUnlocked() {
    _shopElementData = nullptr;
    const OneTimeOfferData* orders = data.get();
    if (orders == nullptr || orders->OfferDatasOrders.empty()) {
        engine::Debug::LogError("OneTimeOffer: there are no offer orders; nothing is offered");
        return;
    }
    const int count = static_cast<int>(orders->OfferDatasOrders.size());
    const int stored = engine::PlayerPrefs::GetInt(kSessionCountKey);
    if (stored < 0) {
        // Nothing of ours stores a negative count: the stored value is damaged.
        engine::Debug::LogError("OneTimeOffer: the stored \"SessionCount\" " + std::to_string(stored) +
                                " is negative; starting again from the first offer order");
        engine::PlayerPrefs::SetInt(kSessionCountKey, 0);
    } else if (stored >= count) {
        engine::PlayerPrefs::SetInt(kSessionCountKey, 0);
    }
    int index = engine::PlayerPrefs::GetInt(kSessionCountKey);
    // The write above may not have reached the store (a full disk): use the first order then.
    if (index < 0 || index >= count) index = 0;
    _shopElementData = GetElementDataFromHierarchy(orders->OfferDatasOrders[static_cast<std::size_t>(index)]);
}

void OneTimeOffer::ArrangeCosmetics() {
    engine::Image* image = itemImage.get();
    if (_shopElementData == nullptr) {
        if (image != nullptr) image->gameObject().SetActive(false);
        if (engine::Button* getIt = getItButton.get()) getIt->gameObject().SetActive(false);
        return;
    }
    if (image == nullptr) return;
    // The family picture wins when it is set; otherwise the item's own sprite is shown.
    engine::Sprite* family = _shopElementData->familyImage.get();
    image->SetSprite(family != nullptr ? family : _shopElementData->sprite.get());
}

void OneTimeOffer::DelayLoseIt() {
    engine::Button* loseIt = loseItButton.get();
    if (loseIt == nullptr) {
        engine::Debug::LogError("OneTimeOffer: no lose-it button to close the popup with");
        return;
    }
    loseIt->gameObject().SetActive(true);
    // The close listener is attached only now, together with showing the button, so each run of
    // this method adds one.
    loseIt->onClick.AddListener(this, &OneTimeOffer::CloseOneTimeOfferCanvas);
}

void OneTimeOffer::CloseOneTimeOfferCanvas() { gameObject().SetActive(false); }

void OneTimeOffer::AdSuccess() {
    Shop::ShopElementData* item = nullptr;
    // The hat page is searched first and the skin page only if that fails. When neither holds the
    // item, nothing is unlocked, but the popup still closes.
    if (_shopElementData != nullptr &&
        (Holds(hatShopData.get(), _shopElementData, item) || Holds(skinShopData.get(), _shopElementData, item)))
        item->locked = false;
    CloseOneTimeOfferCanvas();
}

// An unknown id and a null page both give false, the same answer as an unlocked item, so callers
// simply move on to the next id.
bool OneTimeOffer::CheckIfLocked(int id, const Shop::ShopPageData* page) const {
    if (page == nullptr) return false;
    for (const Shop::SubPageData& sub : page->subPageDatas)
        for (const Shop::ShopElementData& item : sub.elementDatas)
            if (item.elementID == id) return item.locked;  // the first sub-page holding the id decides
    return false;
}

// Walks the page in the same order as CheckIfLocked. If an id occurs twice, both methods therefore
// settle on the same item, and the one returned is the one whose lock was tested.
Shop::ShopElementData* OneTimeOffer::GetElementDataUsingEnumToInt(int id, Shop::ShopPageData* page) const {
    if (page == nullptr) return nullptr;
    for (Shop::SubPageData& sub : page->subPageDatas)
        for (Shop::ShopElementData& item : sub.elementDatas)
            if (item.elementID == id) return &item;
    return nullptr;
}

// A template because the header only forward-declares OneTimeOfferData, and its nested order type
// cannot be named there. For hats listed as 3, 1 with item 3 unlocked and item 1 locked, the pick
// is item 1. Only the list that isSkin selects is read; if it is empty or has no locked item, the
// last resort decides.
template <class Order>
Shop::ShopElementData* OneTimeOffer::GetElementDataFromHierarchy(const Order& order) const {
    Shop::ShopPageData* page = order.isSkin ? skinShopData.get() : hatShopData.get();
    auto pick = [&](const auto& ids) -> Shop::ShopElementData* {
        for (auto id : ids)
            if (CheckIfLocked(static_cast<int>(id), page)) return GetElementDataUsingEnumToInt(static_cast<int>(id), page);
        return nullptr;
    };
    Shop::ShopElementData* chosen = order.isSkin ? pick(order.skins) : pick(order.hats);
    return chosen != nullptr ? chosen : GetLockedRewardLastResort(order);
}

template <class Order>
Shop::ShopElementData* OneTimeOffer::GetLockedRewardLastResort(const Order& order) const {
    Shop::ShopElementData* item =
        order.isSkin ? TryGetAnyFromSkinShop() : TryGetAnyFromHatShop();
    // The order's own kind is preferred: a skin order turns to the hat page only when no skin is
    // locked, and a hat order does the reverse. Null is returned only after both pages came up
    // empty.
    if (item == nullptr) item = order.isSkin ? TryGetAnyFromHatShop() : TryGetAnyFromSkinShop();
    if (item == nullptr)
        engine::Debug::LogError(
            "Logic error in UI Manager checking for store elements, no store elements found. Everything has been "
            "unlocked seemingly");
    return item;
}

Shop::ShopElementData* OneTimeOffer::TryGetAnyFromSkinShop() const { return FirstLocked(skinShopData.get()); }

Shop::ShopElementData* OneTimeOffer::TryGetAnyFromHatShop() const { return FirstLocked(hatShopData.get()); }
