/*
 * Converts a sub-page to and from its saved form, pairing items by position, so adding, removing
 * or reordering items changes which saved state each one receives.
 */
#include "ui/shop/SubPageData.h"

#include <algorithm>

namespace Shop {

SubPageData::SaveObjectSubPage SubPageData::GetASaveObject() const {
    SaveObjectSubPage saved;
    saved.unlockOrder = unlockOrder;
    saved.elementDatas.reserve(elementDatas.size());
    for (const ShopElementData& item : elementDatas) saved.elementDatas.push_back(item.GetSaveObject());
    saved.unlockRandomCost = unlockRandomCost;
    return saved;
}

bool SubPageData::Load(const SaveObjectSubPage& saved) {
    unlockOrder = saved.unlockOrder;
    // With 5 saved items and 4 here, the first 4 are restored and the result is false.
    const std::size_t both = std::min(saved.elementDatas.size(), elementDatas.size());
    for (std::size_t i = 0; i < both; ++i) elementDatas[i].Load(saved.elementDatas[i]);
    unlockRandomCost = saved.unlockRandomCost;
    return saved.elementDatas.size() == elementDatas.size();
}

void SubPageData::MakeVisible(const SaveObjectSubPage& /*saved*/, int progression) {
    // The clamp comes before the cast, since -1 as a size_t would be huge and select all the
    // items.
    const std::size_t n = std::min(elementDatas.size(), static_cast<std::size_t>(std::max(0, progression)));
    for (std::size_t i = 0; i < n; ++i) elementDatas[i].MakeVisible();
}

// Matches by address, so an equal copy removes nothing. Erasing shifts the later items down, and
// pointers to them no longer name the same item.
void SubPageData::RemoveElement(const ShopElementData& item) {
    auto it = std::find_if(elementDatas.begin(), elementDatas.end(),
                           [&](const ShopElementData& e) { return &e == &item; });
    if (it != elementDatas.end()) elementDatas.erase(it);
}

}  // namespace Shop
