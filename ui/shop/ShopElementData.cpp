/*
 * Copies an item's state to and from its saved form, and keeps a separate visibility marker in the
 * key-value store. Load and GetSaveObject touch memory only; MakeVisible also writes the marker.
 */
#include "ui/shop/ShopElementData.h"

#include "engine/storage/PlayerPrefs.h"

namespace Shop {

ShopElementData::SaveObjectElementData ShopElementData::GetSaveObject() const {
    // The values are matched by position, so they must follow the struct's declaration order; two
    // swapped bools would still compile.
    return SaveObjectElementData{locked, visible, showNotification, unlockedWithAds, adCount, currentAdCount};
}

void ShopElementData::Load(const SaveObjectElementData& saved) {
    locked = saved.locked;
    visible = saved.visible;
    showNotification = saved.showNotification;
    unlockedWithAds = saved.unlockedWithAds;
    adCount = saved.adCount;
    currentAdCount = saved.currentAdCount;
}

void ShopElementData::LoadData(const ShopElementData& other) {
    locked = other.locked;
    visible = other.visible;
    subPageName = other.subPageName;
}

std::string ShopElementData::MarkerKey() const { return "Element" + std::to_string(elementID); }

void ShopElementData::MakeVisible() {
    visible = true;
    showNotification = true;
    engine::PlayerPrefs::SetString(MarkerKey(), std::to_string(elementID));
}

// Asks the store, not the `visible` field, so the two can differ after a Load.
bool ShopElementData::Checker() const { return engine::PlayerPrefs::GetString(MarkerKey()) == std::to_string(elementID); }

}  // namespace Shop
