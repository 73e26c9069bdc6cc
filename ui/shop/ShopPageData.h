#pragma once
// One page of the cosmetic shop (the hat page, the skin page): a configuration asset of
// sub-pages, whose lock, visibility and notification state it keeps in the key-value store.
//
// The page record: key UID + pageName + "_PageSaveData" (nothing between them), value the
// compact JSON of SaveObjectPage:
//   {"subPageSaves":[{"unlockOrder":[..],"elementDatas":[{"locked":true,"visible":false,
//     "showNotification":false,"unlockedWithAds":false,"adCount":0,"currentAdCount":0},..],
//     "unlockRandomCost":0},..]}
// one entry per sub-page and per item, matched by position, not by id.
//
// Reading a record is forgiving about its shape and strict about its text:
// - a record with fewer or more sub-pages or items than the page restores what both have
//   and logs a warning naming the key;
// - a text that is not a page record (not JSON, wrong types, larger than kMaxRecordBytes)
//   is a logged error: the page keeps its state in memory and the stored text is left as
//   it is, never overwritten by the load.
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/storage/JsonField.h"
#include "engine/ui/Sprite.h"
#include "ui/shop/SubPageData.h"

namespace Shop {

class ShopPageData : public engine::Object {
public:
    static constexpr std::size_t kMaxRecordBytes = 256u * 1024u;

    struct SaveObjectPage {
        std::vector<SubPageData::SaveObjectSubPage> subPageSaves;

        static constexpr auto Fields() { return std::tuple{engine::Field("subPageSaves", &SaveObjectPage::subPageSaves)}; }
    };

    std::string editorSavePoint;
    std::vector<SubPageData> subPageDatas;
    engine::Ref<engine::Sprite> exampleSprite;
    std::int32_t progressionUnlockCount = 1;
    std::string pageName;
    std::int32_t width = 0;
    float borderLenght = 0.0f;
    engine::Color pageButtonColor = engine::Color::white();
    // The page record's text as last stored or read (the text, not the key).
    std::string playerPrefsKey;
    bool isHatShop = false;

    // Authored with the asset and never changed at run time.
    const std::string& UID() const { return UID_; }
    void SetUID(std::string uid) { UID_ = std::move(uid); }

    // UID + pageName + "_PageSaveData".
    std::string PageKey() const;

    void Save();
    // Restores the page from its record, or stores the record when there is none; the hat
    // page then makes its first items visible.
    void Load();

private:
    void SetVisibilities();

    std::string _currentSubPageName;
    std::string _createSubPageNameText;
    std::string UID_;
};

}  // namespace Shop
