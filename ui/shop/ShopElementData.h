#pragma once
// One item of the cosmetic shop (a hat or a skin): its lock, visibility and notification
// state and its pictures. Only the six fields of SaveObjectElementData are ever stored; the
// rest stays as authored.
//
// The visibility marker: MakeVisible stores the id's decimal text under "Element" + that
// text (id 12 stores "12" under "Element12"); Checker reads it back.
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/core/Ref.h"
#include "engine/storage/JsonField.h"
#include "engine/ui/Sprite.h"

namespace Shop {

class ShopElementData {
public:
    struct SaveObjectElementData {
        bool locked = true;
        bool visible = false;
        bool showNotification = false;
        bool unlockedWithAds = false;
        std::int32_t adCount = 0;
        std::int32_t currentAdCount = 0;

        static constexpr auto Fields() {
            using S = SaveObjectElementData;
            return std::tuple{engine::Field("locked", &S::locked),
                              engine::Field("visible", &S::visible),
                              engine::Field("showNotification", &S::showNotification),
                              engine::Field("unlockedWithAds", &S::unlockedWithAds),
                              engine::Field("adCount", &S::adCount),
                              engine::Field("currentAdCount", &S::currentAdCount)};
        }
    };

    std::string name;
    bool locked = true;
    bool visible = false;
    bool showNotification = false;
    engine::Ref<engine::Sprite> sprite;
    std::string subPageName;
    engine::Ref<engine::Sprite> familyImage;  // preferred by the one-time offer when set
    bool unlockedWithAds = false;
    std::int32_t adCount = 0;
    std::int32_t currentAdCount = 0;
    std::int32_t elementID = 0;

    SaveObjectElementData GetSaveObject() const;
    void Load(const SaveObjectElementData& saved);
    // Takes locked, visible and subPageName from another item.
    void LoadData(const ShopElementData& other);
    void MakeVisible();
    bool Checker() const;

    // "Element" + the id in decimal.
    std::string MarkerKey() const;
};

}  // namespace Shop
