#pragma once
// The shop catalogue as authored: the hat page (21 hats in three sub-pages of seven, the
// first three made visible at each load) and the skin page (3 skins, each with a family
// picture), with their pictures in two sprite atlases. Registered as resources.
#include <memory>

namespace Shop {
class ShopPageData;
}

namespace vellmark::content {

inline constexpr const char* kHatShopPath = "Shop/HatShopData";
inline constexpr const char* kSkinShopPath = "Shop/SkinShopData";
inline constexpr const char* kHatSpritesPath = "Shop/HatSprites";
inline constexpr const char* kSkinSpritesPath = "Shop/SkinSprites";

// Registers the two pages and their atlases (again is harmless).
void RegisterShopContent();

}  // namespace vellmark::content
