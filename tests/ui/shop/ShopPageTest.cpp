// The shop catalogue's pages over the real key-value store: where a page keeps its record,
// what the record holds, what a load restores, which items a hat page shows, and what a
// damaged or foreign record does (nothing in memory lost, the stored text left as found).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/meta/ShopContent.h"
#include "engine/core/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/FreshPrefs.h"
#include "support/WorldFixture.h"
#include "ui/shop/ShopPageData.h"

namespace {

using engine::PlayerPrefs;
using Shop::ShopPageData;

// A page of sub-pages with the given item counts; ids count up from 0.
std::unique_ptr<ShopPageData> MakePage(const std::vector<int>& items, bool hats = false, int progression = 1) {
    auto owned = std::make_unique<ShopPageData>();
    ShopPageData& page = *owned;
    // Identifier and name join into the key that the tests spell out as hats01Hats_PageSaveData.
    page.SetUID("hats01");
    page.pageName = "Hats";
    page.isHatShop = hats;
    page.progressionUnlockCount = progression;
    // Ids run on across sub-pages: {2, 5} gives 0 and 1 in the first and 2 to 6 in the second, so
    // an id equals its position in the flattened page.
    int id = 0;
    for (int count : items) {
        Shop::SubPageData sub;
        sub.increaseAmount = 50;
        sub.unlockRandomCost = 100;
        for (int i = 0; i < count; ++i) {
            Shop::ShopElementData item;
            item.elementID = id++;
            item.name = "item" + std::to_string(item.elementID);
            sub.elementDatas.push_back(item);
        }
        page.subPageDatas.push_back(sub);
    }
    return owned;
}

std::vector<bool> Locks(const ShopPageData& page) {
    std::vector<bool> out;
    for (const auto& sub : page.subPageDatas)
        for (const auto& item : sub.elementDatas) out.push_back(item.locked);
    return out;
}

std::vector<bool> Visible(const ShopPageData& page) {
    // An item counts as visible here only when both of its flags are set. The result is flattened
    // in sub-page order, as in Locks.
    std::vector<bool> out;
    for (const auto& sub : page.subPageDatas)
        for (const auto& item : sub.elementDatas) out.push_back(item.visible && item.showNotification);
    return out;
}

class ShopPageTest : public engine::testing::WorldFixture {
protected:
    engine::testing::FreshPrefs prefs_;
};

// With nothing between the parts, two pages can collide: "hats01" with "Hats" and "hats01H" with
// "ats" join to the same key and would share one record.
TEST_F(ShopPageTest, TheRecordLivesUnderIdentifierAndNameJoinedWithNothingBetween) {
    struct Case {
        const char* uid;
        const char* name;
        const char* key;
    };
    for (const Case& c : {Case{"hats01", "Hats", "hats01Hats_PageSaveData"}, Case{"", "Skins", "Skins_PageSaveData"},
                          Case{"skins01", "", "skins01_PageSaveData"}, Case{"", "", "_PageSaveData"}}) {
        auto page = MakePage({1});
        page->SetUID(c.uid);
        page->pageName = c.name;
        page->Save();
        EXPECT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key;
        // Despite its name, playerPrefsKey holds the text of the record after a Save, not the key
        // it is stored under.
        EXPECT_EQ(page->playerPrefsKey, PlayerPrefs::GetString(c.key));
    }
}

// Ids, names and increaseAmount are not part of the record. A sub-page without items is still
// written, which keeps sub-pages at their positions, and the negative ad count goes in unchanged.
TEST_F(ShopPageTest, TheRecordIsCompactJsonInDeclarationOrder) {
    auto page = MakePage({1, 0});
    page->subPageDatas[0].unlockOrder = {3, 1};
    page->subPageDatas[0].elementDatas[0].locked = false;
    page->subPageDatas[0].elementDatas[0].adCount = 4;
    page->subPageDatas[0].elementDatas[0].currentAdCount = -2;
    page->subPageDatas[1].unlockRandomCost = 7;
    page->Save();
    EXPECT_EQ(PlayerPrefs::GetString("hats01Hats_PageSaveData"),
              R"({"subPageSaves":[{"unlockOrder":[3,1],"elementDatas":[{"locked":false,"visible":false,)"
              R"("showNotification":false,"unlockedWithAds":false,"adCount":4,"currentAdCount":-2}],)"
              R"("unlockRandomCost":100},{"unlockOrder":[],"elementDatas":[],"unlockRandomCost":7}]})");
}

// With no record under its key, Load writes one from the page as it stands. With a record it
// copies the values in and leaves the stored text alone.
TEST_F(ShopPageTest, AFirstLoadStoresTheAuthoredStateAndAnotherPageLoadsItBackByPosition) {
    auto first = MakePage({2, 3});
    first->subPageDatas[1].elementDatas[2].locked = false;
    first->subPageDatas[0].elementDatas[1].showNotification = true;
    first->Load();
    const std::string stored = PlayerPrefs::GetString("hats01Hats_PageSaveData");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(first->playerPrefsKey, stored);

    // Another copy of the page as authored, whose items carry other names and ids: only
    // positions count, and names and ids stay as authored.
    auto second = MakePage({2, 3});
    // Both changes differ from the first page on purpose: id 77 must survive the load, while the
    // cost of 0 must give way to the stored 100.
    second->subPageDatas[0].elementDatas[1].elementID = 77;
    second->subPageDatas[1].unlockRandomCost = 0;
    second->Load();
    EXPECT_EQ(Locks(*second), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_TRUE(second->subPageDatas[0].elementDatas[1].showNotification);
    EXPECT_EQ(second->subPageDatas[0].elementDatas[1].elementID, 77);
    EXPECT_EQ(second->subPageDatas[1].unlockRandomCost, 100);
    EXPECT_EQ(PlayerPrefs::GetString("hats01Hats_PageSaveData"), stored);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(ShopPageTest, ACostIncreaseLivesInMemoryUntilThePageIsSaved) {
    auto page = MakePage({1});
    page->Load();
    page->subPageDatas[0].IncreaseUnlockRandomCost();
    EXPECT_EQ(page->subPageDatas[0].unlockRandomCost, 150);
    auto reloaded = MakePage({1});
    // Starting from 0 shows that the 100 comes out of the record, which the increase to 150 has
    // not reached yet.
    reloaded->subPageDatas[0].unlockRandomCost = 0;
    reloaded->Load();
    EXPECT_EQ(reloaded->subPageDatas[0].unlockRandomCost, 100);
    page->Save();
    reloaded->Load();
    EXPECT_EQ(reloaded->subPageDatas[0].unlockRandomCost, 150);
}

// The count runs over the whole page, not over each sub-page: 3 on {2, 5} shows both items of the
// first and one of the second, and an empty first sub-page uses up none of it. A count of 10 stops
// at the three items there are, and 0 or -4 shows nothing.
TEST_F(ShopPageTest, TheHatPageShowsItsFirstItemsAcrossSubPagesAndNeverMoreThanItHas) {
    struct Case {
        std::vector<int> items;
        bool hats;
        int progression;
        std::vector<bool> visible;
    };
    const std::vector<Case> cases{
        {{2, 5}, true, 3, {true, true, true, false, false, false, false}},
        {{2, 5}, false, 3, {false, false, false, false, false, false, false}},
        {{2, 1}, true, 10, {true, true, true}},
        {{0, 2}, true, 1, {true, false}},
        {{2}, true, 0, {false, false}},
        {{2}, true, -4, {false, false}},
        {{}, true, 3, {}},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        auto page = MakePage(c.items, c.hats, c.progression);
        page->Load();
        EXPECT_EQ(Visible(*page), c.visible) << "progression " << c.progression;
        // A marker must exist for exactly the items shown. The position serves as the id in the
        // key because MakePage numbers items from 0.
        for (std::size_t id = 0; id < c.visible.size(); ++id)
            EXPECT_EQ(PlayerPrefs::HasKey("Element" + std::to_string(id)), c.visible[id]) << id;
    }
}

// The marker is compared as text with the id written in decimal, not as a number, so "07" does not
// match 7.
TEST_F(ShopPageTest, AnItemIsSeenAsMadeVisibleOnlyWhenItsMarkerHoldsItsOwnId) {
    struct Case {
        const char* stored;  // null: no marker
        bool seen;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"7", true}, Case{"07", false}, Case{"8", false}, Case{"", false}}) {
        PlayerPrefs::DeleteAll();
        if (c.stored != nullptr) PlayerPrefs::SetString("Element7", c.stored);
        Shop::ShopElementData item;
        item.elementID = 7;
        EXPECT_EQ(item.Checker(), c.seen) << (c.stored ? c.stored : "(none)");
    }
    Shop::ShopElementData item;
    item.elementID = -3;
    // MakeVisible writes the marker that Checker reads. A negative id keeps its sign in both the
    // key and the value.
    item.MakeVisible();
    EXPECT_EQ(PlayerPrefs::GetString("Element-3"), "-3");
    EXPECT_TRUE(item.Checker());
}

// A record that cannot be read is refused with an error and none of it is applied. One that reads
// but has another shape draws a warning and is applied where positions match: with fewer
// sub-pages, the first sub-page becomes {true, false} and the item in the second stays locked.
TEST_F(ShopPageTest, ABadRecordIsLoggedAndNeitherTheStateInMemoryNorTheStoredTextIsLost) {
    std::string huge = R"({"subPageSaves":[)";
    for (int i = 0; i < 40000; ++i) huge += R"({"unlockOrder":[1,2,3,4,5,6,7,8,9,10]},)";
    // The {} follows the last comma, so the text is valid JSON of about 1.56 million characters.
    // It is refused for its size, not its syntax.
    huge += "{}]}";
    struct Case {
        const char* what;
        std::string text;
        engine::LogLevel level;
        std::vector<bool> locks;  // after the load; the authored state is {unlocked, locked, locked}
    };
    const std::vector<Case> cases{
        {"truncated", R"({"subPageSaves":[{"unlockOrder":[],"elementDatas":[{"locked":tr)", engine::LogLevel::Error,
         {false, true, true}},
        {"not JSON", "hats, please", engine::LogLevel::Error, {false, true, true}},
        {"an array", "[1,2,3]", engine::LogLevel::Error, {false, true, true}},
        {"a bool as text", R"({"subPageSaves":[{"elementDatas":[{"locked":"false"}]}]})", engine::LogLevel::Error,
         {false, true, true}},
        {"a fractional count", R"({"subPageSaves":[{"elementDatas":[{"adCount":1.5}]}]})", engine::LogLevel::Error,
         {false, true, true}},
        {"huge", huge, engine::LogLevel::Error, {false, true, true}},
        {"fewer sub-pages", R"({"subPageSaves":[{"elementDatas":[{"locked":true},{"locked":false}]}]})",
         engine::LogLevel::Warning, {true, false, true}},
        {"more items", R"({"subPageSaves":[{"elementDatas":[{"locked":true},{},{},{}]},{"elementDatas":[{"locked":false},{"locked":false}]},{}]})",
         engine::LogLevel::Warning, {true, true, false}},
        {"no sub-pages member", R"({"other":1})", engine::LogLevel::Warning, {false, true, true}},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        log().Clear();
        PlayerPrefs::SetString("hats01Hats_PageSaveData", c.text);
        auto page = MakePage({2, 1}, true, 2);
        // This makes the authored locks {false, true, true}, unlike those of a new page or of the
        // records that are partly applied, so a load that reset or changed them would show.
        page->subPageDatas[0].elementDatas[0].locked = false;
        page->Load();
        EXPECT_EQ(Locks(*page), c.locks) << c.what;
        EXPECT_EQ(log().Count(c.level), 1) << c.what;
        // The same load makes the hat page's first items visible in memory, yet it must not save
        // the page over the record it found.
        EXPECT_EQ(PlayerPrefs::GetString("hats01Hats_PageSaveData"), c.text) << c.what;
        // The hat page still shows its first items.
        EXPECT_EQ(Visible(*page)[0] && Visible(*page)[1], true) << c.what;
    }
}

TEST_F(ShopPageTest, TheAuthoredCatalogueHasTwentyOneHatsAndThreeSkinsWithTheirPictures) {
    vellmark::content::RegisterShopContent();
    auto* hats = engine::Resources::Load<ShopPageData>(vellmark::content::kHatShopPath);
    auto* skins = engine::Resources::Load<ShopPageData>(vellmark::content::kSkinShopPath);
    ASSERT_NE(hats, nullptr);
    ASSERT_NE(skins, nullptr);
    std::vector<int> hatIds, skinIds;
    for (const auto& sub : hats->subPageDatas)
        for (const auto& item : sub.elementDatas) {
            hatIds.push_back(item.elementID);
            EXPECT_NE(item.sprite.get(), nullptr) << item.name;
        }
    for (const auto& sub : skins->subPageDatas)
        for (const auto& item : sub.elementDatas) {
            skinIds.push_back(item.elementID);
            EXPECT_NE(item.familyImage.get(), nullptr) << item.name;
        }
    // The order matters as well as the number, because the offer tests reach hats by position and
    // expect the matching id: item 3 of the first sub-page is hat 3.
    std::vector<int> expectedHats(21);
    for (int i = 0; i < 21; ++i) expectedHats[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(hatIds, expectedHats);
    EXPECT_EQ(skinIds, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(hats->isHatShop);
    EXPECT_FALSE(skins->isHatShop);
    // A Load without a record stores one, so the keys that appear reveal the authored identifiers
    // and names.
    hats->Load();
    skins->Load();
    EXPECT_TRUE(PlayerPrefs::HasKey("hats01Hats_PageSaveData"));
    EXPECT_TRUE(PlayerPrefs::HasKey("skins01Skins_PageSaveData"));
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
