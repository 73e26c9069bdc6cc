// The one-time offer in its scene over the real key-value store: which item the stored
// "SessionCount" and the shop's locks make it offer, how it falls back, what it shows, when
// the lose-it button comes, and what a success changes.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "content/meta/OfferContent.h"
#include "content/meta/ShopContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/FreshPrefs.h"
#include "support/WorldFixture.h"
#include "ui/offer/OneTimeOffer.h"
#include "ui/offer/OneTimeOfferData.h"
#include "ui/shop/ShopPageData.h"

namespace {

using engine::PlayerPrefs;
using Shop::ShopPageData;

// The literals join into one line, so the space ending the first and second pieces is part of the
// text. It is searched for in the error log when a case offers nothing.
constexpr const char* kNothingLeft =
    "Logic error in UI Manager checking for store elements, no store elements found. Everything has been unlocked "
    "seemingly";

// Tests arrange the pages, the orders and the stored count first and call Open afterwards, because
// the popup chooses its item as it starts and then keeps it. prefs_ is a member, so it is built
// before the constructor body runs the first Reload.
class OneTimeOfferTest : public engine::testing::WorldFixture {
protected:
    OneTimeOfferTest() {
        vellmark::content::RegisterOfferContent();
        vellmark::content::RegisterOfferScene();
        Reload();
    }
    // Fresh assets for the next case (they live as long as the world).
    void Reload() {
        // The old assets end with the old world, so the three pointers must be loaded again before
        // a test touches a page.
        ResetWorld();
        log().Clear();
        hats = engine::Resources::Load<ShopPageData>(vellmark::content::kHatShopPath);
        skins = engine::Resources::Load<ShopPageData>(vellmark::content::kSkinShopPath);
        data = engine::Resources::Load<OneTimeOfferData>(vellmark::content::kOfferDataPath);
    }
    OneTimeOffer* Open() {
        engine::SceneManager::LoadScene(vellmark::content::kOfferSceneName);
        StepFrames(2);  // built at the end of the first frame, started in the second
        return world().FindObjectOfType<OneTimeOffer>(true);
    }
    // Clears the lock on each item carrying one of the ids, duplicates included. An id that no
    // item carries changes nothing.
    static void Unlock(ShopPageData* page, std::initializer_list<int> ids) {
        for (auto& sub : page->subPageDatas)
            for (auto& item : sub.elementDatas)
                for (int id : ids)
                    if (item.elementID == id) item.locked = false;
    }
    static void UnlockAll(ShopPageData* page) {
        for (auto& sub : page->subPageDatas)
            for (auto& item : sub.elementDatas) item.locked = false;
    }
    // "hat 3", "skin 1" or "none".
    std::string Offered(const OneTimeOffer* offer) const {
        const Shop::ShopElementData* item = offer->offered();
        if (item == nullptr) return "none";
        // The item is searched for by address, not by id, so an offer pointing to a copy of an
        // item would come back as "elsewhere" even if the ids matched.
        for (const ShopPageData* page : {hats, skins})
            for (const auto& sub : page->subPageDatas)
                for (const auto& candidate : sub.elementDatas)
                    if (&candidate == item)
                        return std::string(page == hats ? "hat " : "skin ") + std::to_string(item->elementID);
        return "elsewhere";
    }

    engine::testing::FreshPrefs prefs_;
    ShopPageData* hats = nullptr;
    ShopPageData* skins = nullptr;
    OneTimeOfferData* data = nullptr;
};

// A count from 0 to 3 is an index into the orders. 4 and INT_MAX fall back to the first order and
// store 0; -2 does the same but logs an error. Within the order the first locked item wins, then
// the first locked item of that order's page, then that of the other page. With count 2 and all
// hats owned, the result is skin 0.
TEST_F(OneTimeOfferTest, TheStoredCountPicksTheOrderAndTheFirstLockedItemOfItIsOffered) {
    struct Case {
        const char* what;
        std::optional<int> sessionCount;
        std::vector<int> unlockedHats;
        std::vector<int> unlockedSkins;
        bool allHats, allSkins;
        std::string offered;
        std::optional<int> storedAfter;  // absent: the key stays absent
        int errors;
    };
    // The authored orders: 0 hats Pirate, Wizard, Santa; 1 skins b, a, c; 2 hats Unicorn,
    // Dino, Magician; 3 skins c, b.
    const std::vector<Case> cases{
        {"no count stored", std::nullopt, {}, {}, false, false, "hat 3", std::nullopt, 0},
        {"second order", 1, {}, {}, false, false, "skin 1", 1, 0},
        {"last order", 3, {}, {}, false, false, "skin 2", 3, 0},
        {"one past the end", 4, {}, {}, false, false, "hat 3", 0, 0},
        {"far past the end", INT_MAX, {}, {}, false, false, "hat 3", 0, 0},
        {"negative", -2, {}, {}, false, false, "hat 3", 0, 1},
        {"first choice owned", 0, {3}, {}, false, false, "hat 11", 0, 0},
        {"all three owned", 0, {3, 11, 19}, {}, false, false, "hat 0", 0, 0},
        {"skin order, b owned", 1, {}, {1}, false, false, "skin 0", 1, 0},
        {"skins all owned", 1, {0}, {}, false, true, "hat 1", 1, 0},
        {"hats all owned", 2, {}, {}, true, false, "skin 0", 2, 0},
        {"everything owned", 0, {}, {}, true, true, "none", 0, 1},
    };
    for (const Case& c : cases) {
        Reload();
        PlayerPrefs::DeleteAll();
        if (c.sessionCount) PlayerPrefs::SetInt(OneTimeOffer::kSessionCountKey, *c.sessionCount);
        for (int id : c.unlockedHats) Unlock(hats, {id});
        for (int id : c.unlockedSkins) Unlock(skins, {id});
        if (c.allHats) UnlockAll(hats);
        if (c.allSkins) UnlockAll(skins);
        OneTimeOffer* offer = Open();
        ASSERT_NE(offer, nullptr) << c.what;
        EXPECT_EQ(Offered(offer), c.offered) << c.what;
        if (c.storedAfter) {
            // The default -99 matches no expected value, so a missing key fails here instead of
            // passing as 0.
            EXPECT_EQ(PlayerPrefs::GetInt(OneTimeOffer::kSessionCountKey, -99), *c.storedAfter) << c.what;
        } else {
            EXPECT_FALSE(PlayerPrefs::HasKey(OneTimeOffer::kSessionCountKey)) << c.what;
        }
        EXPECT_EQ(errorCount(), c.errors) << c.what;
        if (c.offered == "none") {
            EXPECT_TRUE(log().Contains(engine::LogLevel::Error, kNothingLeft));
        }
    }
}

// An entry stands for the first item with its id, and that item alone decides whether the entry is
// owned. With the first Pirate unlocked, the locked second one is passed over and Gnome, hat 17,
// is offered. An empty list leads to the page's first locked item.
TEST_F(OneTimeOfferTest, OrdersAreJudgedByTheFirstOccurrenceOfAnIdAndUnknownIdsAreSkipped) {
    struct Case {
        const char* what;
        OneTimeOfferData::OfferDataOrder order;
        std::string offered;
    };
    const std::vector<Case> cases{
        {"an id no hat carries", {false, {static_cast<Hats>(99), Hats::Dino}, {}}, "hat 16"},
        {"Pirate's first copy owned, its second not", {false, {Hats::Pirate, Hats::Gnome}, {}}, "hat 17"},
        {"an empty hat list", {false, {}, {}}, "hat 0"},
        {"an empty skin list", {true, {}, {}}, "skin 0"},
        {"a skin order's hats are not looked at", {true, {Hats::Dino}, {Skins::c}}, "skin 2"},
    };
    for (const Case& c : cases) {
        Reload();
        data->OfferDatasOrders = {c.order};
        // Runs before the second copy is added, since Unlock works by id and would clear both.
        Unlock(hats, {3});
        // A second Pirate, still locked, in the last sub-page.
        Shop::ShopElementData copy = hats->subPageDatas[0].elementDatas[3];
        copy.locked = true;
        // Growing the list can move its items in memory, so it happens before Open, after which
        // the offer points to one of them.
        hats->subPageDatas[2].elementDatas.push_back(copy);
        OneTimeOffer* offer = Open();
        EXPECT_EQ(Offered(offer), c.offered) << c.what;
        EXPECT_EQ(errorCount(), 0) << c.what;
    }
}

TEST_F(OneTimeOfferTest, TheItemShowsItsFamilyPictureWhenItHasOne) {
    OneTimeOffer* offer = Open();  // a hat: no family picture
    ASSERT_NE(offer->itemImage->sprite(), nullptr);
    EXPECT_EQ(offer->itemImage->sprite()->name(), "hat_Pirate");
    Reload();
    PlayerPrefs::SetInt(OneTimeOffer::kSessionCountKey, 1);
    offer = Open();
    ASSERT_NE(offer->itemImage->sprite(), nullptr);
    EXPECT_EQ(offer->itemImage->sprite()->name(), "skin_b_family");
}

// The first wait ends short of 2.8 seconds; 0.11 more brings it to 2.81, just past the limit.
TEST_F(OneTimeOfferTest, TheLoseItButtonComesAfterTwoPointEightSecondsAndCloses) {
    OneTimeOffer* offer = Open();
    engine::Button* loseIt = offer->loseItButton.get();
    engine::Button* getIt = offer->getItButton.get();
    EXPECT_FALSE(loseIt->gameObject().activeSelf());
    StepSeconds(2.7);
    EXPECT_FALSE(loseIt->gameObject().activeSelf());
    StepSeconds(0.11);
    EXPECT_TRUE(loseIt->gameObject().activeSelf());
    // Pressing get-it alone neither closes the popup nor unlocks the item; both happen in
    // AdSuccess, as the next test checks.
    getIt->Press();
    EXPECT_TRUE(offer->gameObject().activeSelf());
    EXPECT_TRUE(offer->offered()->locked);
    loseIt->Press();
    EXPECT_FALSE(offer->gameObject().activeSelf());
    // Shown again, it offers the same item and does not choose again.
    const Shop::ShopElementData* item = offer->offered();
    // Hat 3 is the item on offer. A new choice would skip it as owned and land on hat 11, so an
    // unchanged pointer shows that the first choice was kept.
    hats->subPageDatas[0].elementDatas[3].locked = false;
    offer->gameObject().SetActive(true);
    StepFrames(2);
    EXPECT_EQ(offer->offered(), item);
}

TEST_F(OneTimeOfferTest, ASuccessUnlocksTheItemInMemoryOnlyAndCloses) {
    hats->Save();
    skins->Save();
    // Read while the hat is still locked, so finding the same text after AdSuccess shows that the
    // unlock never reached the store.
    const std::string hatRecord = PlayerPrefs::GetString(hats->PageKey());
    PlayerPrefs::SetInt(OneTimeOffer::kSessionCountKey, 2);
    OneTimeOffer* offer = Open();
    ASSERT_EQ(Offered(offer), "hat 15");
    offer->AdSuccess();
    // Hat ids follow position across the sub-pages, and 14 hats come before the third one, so its
    // second item is hat 15.
    EXPECT_FALSE(hats->subPageDatas[2].elementDatas[1].locked);
    EXPECT_FALSE(offer->gameObject().activeSelf());
    EXPECT_EQ(PlayerPrefs::GetString(hats->PageKey()), hatRecord);
    offer->AdFail();
}

// Three causes end alike: one error, no item, the picture and the get-it button hidden, the
// lose-it button still arriving. With no orders nothing is offered although hats are locked, so
// the fallback to a locked item needs an order to start from.
TEST_F(OneTimeOfferTest, WithNothingToOfferThePopupStaysUsableAndStillCloses) {
    struct Case {
        const char* what;
        bool noOrders;
        bool noData;
    };
    for (const Case& c : {Case{"everything unlocked", false, false}, Case{"no orders", true, false},
                          Case{"no offer data", false, true}}) {
        Reload();
        if (c.noOrders) data->OfferDatasOrders.clear();
        if (!c.noOrders && !c.noData) {
            UnlockAll(hats);
            UnlockAll(skins);
        }
        OneTimeOffer* offer = nullptr;
        if (c.noData) {
            // A popup authored without its orders.
            offer = engine::Instantiate<OneTimeOffer>(engine::Templates::Find(vellmark::content::kOfferPopupTemplate));
            // Must be cleared before the next frame, in which the popup starts. Open would return
            // it already started.
            offer->data = nullptr;
            StepFrames(1);
        } else {
            offer = Open();
        }
        ASSERT_NE(offer, nullptr) << c.what;
        EXPECT_EQ(offer->offered(), nullptr) << c.what;
        EXPECT_EQ(errorCount(), 1) << c.what;
        EXPECT_FALSE(offer->itemImage->gameObject().activeSelf()) << c.what;
        EXPECT_FALSE(offer->getItButton->gameObject().activeSelf()) << c.what;
        // A success has to cope with there being no item. It may also close the popup, which is
        // why the popup is switched on again before the wait.
        offer->AdSuccess();
        offer->gameObject().SetActive(true);
        StepSeconds(2.9);
        ASSERT_TRUE(offer->loseItButton->gameObject().activeSelf()) << c.what;
        offer->loseItButton->Press();
        EXPECT_FALSE(offer->gameObject().activeSelf()) << c.what;
    }
}

// Numbers out of range are replaced by 0, but text under the key is neither corrected nor logged;
// it just selects the first order.
TEST_F(OneTimeOfferTest, ACountStoredAsTextReadsAsTheFirstOrderAndIsLeftAsItWas) {
    PlayerPrefs::SetString(OneTimeOffer::kSessionCountKey, "seven");
    OneTimeOffer* offer = Open();
    EXPECT_EQ(Offered(offer), "hat 3");
    EXPECT_EQ(PlayerPrefs::GetString(OneTimeOffer::kSessionCountKey), "seven");
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
