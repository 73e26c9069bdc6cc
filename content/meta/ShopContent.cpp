/*
 * Generates the shop's hat and skin pages and the sprite atlases behind them from a few name
 * tables. The page builders load their atlas through Resources and look sprites up by names
 * composed the same way as in the atlas builders, so a prefix changed in one must change in the
 * other. Element ids are positions in the name tables. Hat ids run from 0 to 20 and skin ids from
 * 0 to 2, so an id identifies an item only together with its page.
 */
#include "content/meta/ShopContent.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Resources.h"
#include "engine/ui/SpriteAtlas.h"
#include "ui/shop/ShopPageData.h"

namespace vellmark::content {
namespace {

// In the order of their element ids.
constexpr std::array<std::string_view, 21> kHatNames{
    "Witch", "Straw",  "Pochi",   "Pirate", "Winged",  "Plunger",  "Fedora",   "Football", "Magician", "Police", "Bunny",
    "Wizard", "Indian", "Clown", "UncleSam", "Unicorn", "Dino", "Gnome", "PeterPan", "Santa", "Sorting"};
constexpr std::array<std::string_view, 3> kSkinNames{"a", "b", "c"};
constexpr std::array<std::string_view, 3> kHatSubPages{"Classic", "Party", "Legend"};
// Sub-pages times this count must not exceed the number of hat names, because MakeHatShop indexes
// the table unchecked: 3 * 7 = 21 uses it up exactly.
constexpr int kHatsPerSubPage = 7;
constexpr engine::Rect kIconRect{0.0f, 0.0f, 256.0f, 256.0f};

std::unique_ptr<engine::SpriteAtlas> MakeHatSprites() {
    auto atlas = std::make_unique<engine::SpriteAtlas>();
    for (std::string_view name : kHatNames) atlas->Add("hat_" + std::string(name), kIconRect);
    return atlas;
}

// Each skin gets two sprites: "a" gives "skin_a" and "skin_a_family".
std::unique_ptr<engine::SpriteAtlas> MakeSkinSprites() {
    auto atlas = std::make_unique<engine::SpriteAtlas>();
    for (std::string_view name : kSkinNames) {
        atlas->Add("skin_" + std::string(name), kIconRect);
        atlas->Add("skin_" + std::string(name) + "_family", kIconRect);
    }
    return atlas;
}

Shop::ShopElementData Item(std::string_view name, int id, const std::string& subPage, engine::Sprite* sprite,
                           engine::Sprite* family) {
    Shop::ShopElementData item;
    item.name = std::string(name);
    item.elementID = id;
    item.subPageName = subPage;
    item.sprite = sprite;
    item.familyImage = family;
    return item;
}

// Cuts the flat name table into consecutive runs, one per sub-page. If the atlas cannot be loaded
// the page is still built, with null sprites.
std::unique_ptr<Shop::ShopPageData> MakeHatShop() {
    auto* sprites = engine::Resources::Load<engine::SpriteAtlas>(kHatSpritesPath);
    auto page = std::make_unique<Shop::ShopPageData>();
    page->SetUID("hats01");
    page->pageName = "Hats";
    page->isHatShop = true;
    page->progressionUnlockCount = 3;
    page->width = 1000;
    page->borderLenght = 24.0f;
    for (std::size_t s = 0; s < kHatSubPages.size(); ++s) {
        Shop::SubPageData sub;
        // Copies the page's name, so pageName has to be set before this loop.
        sub.pageName = page->pageName;
        sub.name = std::string(kHatSubPages[s]);
        sub.width = 3;
        sub.height = 3;
        sub.increaseAmount = 50;
        sub.unlockRandomCost = 100;
        sub.thereAreButtons = true;
        for (int i = 0; i < kHatsPerSubPage; ++i) {
            // The id continues across sub-pages: in the second one (s = 1), i = 4 gives 1 * 7 + 4
            // = 11, "Wizard". Inserting a name in the middle of the table would shift the ids of
            // all the hats after it.
            const int id = static_cast<int>(s) * kHatsPerSubPage + i;
            const std::string_view name = kHatNames[static_cast<std::size_t>(id)];
            engine::Sprite* sprite = sprites != nullptr ? sprites->GetSprite("hat_" + std::string(name)) : nullptr;
            sub.elementDatas.push_back(Item(name, id, sub.name, sprite, nullptr));
            // Hats are listed for unlocking in ascending id order, the same order in which they
            // are added.
            sub.unlockOrder.push_back(id);
        }
        // The move leaves sub unspecified, which is fine because each pass starts a new one.
        page->subPageDatas.push_back(std::move(sub));
    }
    return page;
}

// Follows MakeHatShop with a single sub-page, whose one row of three matches the three skins. Its
// items also carry a family picture, and its ad button is set to grant 250 money.
std::unique_ptr<Shop::ShopPageData> MakeSkinShop() {
    auto* sprites = engine::Resources::Load<engine::SpriteAtlas>(kSkinSpritesPath);
    auto page = std::make_unique<Shop::ShopPageData>();
    page->SetUID("skins01");
    page->pageName = "Skins";
    page->width = 1000;
    page->borderLenght = 24.0f;
    Shop::SubPageData sub;
    sub.pageName = page->pageName;
    sub.name = "Skins";
    sub.width = 3;
    sub.height = 1;
    sub.adButtonType = Shop::SubPageData::AdButtonType::grantMoney;
    sub.adButtonMoneyGrant = 250;
    for (std::size_t i = 0; i < kSkinNames.size(); ++i) {
        const std::string name(kSkinNames[i]);
        engine::Sprite* sprite = sprites != nullptr ? sprites->GetSprite("skin_" + name) : nullptr;
        engine::Sprite* family = sprites != nullptr ? sprites->GetSprite("skin_" + name + "_family") : nullptr;
        sub.elementDatas.push_back(Item(name, static_cast<int>(i), sub.name, sprite, family));
        sub.unlockOrder.push_back(static_cast<int>(i));
    }
    page->subPageDatas.push_back(std::move(sub));
    return page;
}

}  // namespace

// The atlases are registered ahead of the pages because the page builders load them.
void RegisterShopContent() {
    engine::Resources::Register<engine::SpriteAtlas>(
        kHatSpritesPath, std::function<std::unique_ptr<engine::SpriteAtlas>()>(MakeHatSprites));
    engine::Resources::Register<engine::SpriteAtlas>(
        kSkinSpritesPath, std::function<std::unique_ptr<engine::SpriteAtlas>()>(MakeSkinSprites));
    engine::Resources::Register<Shop::ShopPageData>(
        kHatShopPath, std::function<std::unique_ptr<Shop::ShopPageData>()>(MakeHatShop));
    engine::Resources::Register<Shop::ShopPageData>(
        kSkinShopPath, std::function<std::unique_ptr<Shop::ShopPageData>()>(MakeSkinShop));
}

}  // namespace vellmark::content
