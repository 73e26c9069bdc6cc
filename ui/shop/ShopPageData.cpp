/*
 * Saves and restores a page by handing each sub-page its own part of one JSON record. Load parses
 * into a temporary object first and applies it only when the parse succeeded.
 */
#include "ui/shop/ShopPageData.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/LogEscape.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/PlayerPrefs.h"

namespace Shop {

std::string ShopPageData::PageKey() const { return UID_ + pageName + "_PageSaveData"; }

void ShopPageData::Save() {
    SaveObjectPage page;
    page.subPageSaves.reserve(subPageDatas.size());
    for (const SubPageData& sub : subPageDatas) page.subPageSaves.push_back(sub.GetASaveObject());
    const std::string key = PageKey();
    engine::PlayerPrefs::SetString(key, engine::JsonUtility::ToJson(page));
    // Read back from the store, so the field shows what the store returns for the key.
    playerPrefsKey = engine::PlayerPrefs::GetString(key);
}

void ShopPageData::Load() {
    const std::string key = PageKey();
    const std::string text = engine::PlayerPrefs::GetString(key);
    if (text.empty()) {
        Save();
    } else {
        playerPrefsKey = text;
        SaveObjectPage page;
        engine::JsonLimits limits;
        limits.maxBytes = kMaxRecordBytes;
        engine::Result<> read = engine::JsonUtility::FromJson(text, page, limits);
        if (!read) {
            engine::Debug::LogError("Shop page " + engine::QuoteForLog(key) +
                                    ": the stored record cannot be read, the page keeps its state: " + read.error());
        } else {
            bool matches = page.subPageSaves.size() == subPageDatas.size();
            const std::size_t both = std::min(page.subPageSaves.size(), subPageDatas.size());
            // Load stands left of && so that it runs for every shared sub-page; the other way
            // round, the first mismatch would skip the rest. With 3 saved sub-pages and 2 in the
            // page, both are restored and the warning follows.
            for (std::size_t i = 0; i < both; ++i) matches = subPageDatas[i].Load(page.subPageSaves[i]) && matches;
            if (!matches)
                engine::Debug::LogWarning("Shop page " + engine::QuoteForLog(key) +
                                          ": the stored record does not fit the page's sub-pages and items; "
                                          "restored the ones both have");
        }
    }
    // Has to follow the restore, which would otherwise overwrite `visible` with the saved value.
    if (isHatShop) SetVisibilities();
}

void ShopPageData::SetVisibilities() {
    // The count runs on across sub-pages: 5 with sub-pages of 3 and 4 items shows all 3, then 2
    // more. A negative count shows none.
    int left = std::max(0, progressionUnlockCount);
    for (SubPageData& sub : subPageDatas)
        for (ShopElementData& item : sub.elementDatas) {
            if (left == 0) return;
            item.MakeVisible();
            --left;
        }
}

}  // namespace Shop
