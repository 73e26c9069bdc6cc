// The consent screens as authored: pages that slide, switches that show and store the
// record, unfolding rows, links, accept-all and confirm, and the privacy settings.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "consent/manager/CMP.h"
#include "consent/record/ConsentIDs.h"
#include "consent/screens/GDPRView.h"
#include "consent/screens/LinkHandlerForTMPText.h"
#include "consent/screens/PrivacySettingsView.h"
#include "consent/store/SavingSystem.h"
#include "consent/toggles/TextExpander.h"
#include "consent/toggles/ToogleController.h"
#include "content/ConsentViews.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/math/Rect.h"
#include "engine/render/Screen.h"
#include "engine/platform/Application.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/startup/SDKStarter.h"
#include "support/FreshPrefs.h"
#include "support/WorldFixture.h"

namespace Pellaro::CMP {
namespace {

using vellmark::content::ConsentPage;

// Gives each test its own preferences folder, a reset consent manager and registered screen
// templates. A test opens the screen, acts on it by pressing buttons, raising link events or
// tapping at screen positions, then compares what the screen shows with the record in memory and
// the one read back from storage. Helpers that press or click call the handler directly; the tap
// helpers go through input and layout, so they also prove that the element can be reached. Slides
// and destruction take frames, so the tests step the world between acting and checking.
class ConsentScreenTest : public engine::testing::WorldFixture {
protected:
    ConsentScreenTest() {
        // Kept before the path is replaced, so that the destructor can put it back for tests that
        // follow in the same process.
        previousData_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(prefs_.folder().string());
        // The manager's record is static and outlives the world; without a reset a test would
        // start from the choices of the one before it.
        CMP::ResetStatics();
        vellmark::content::RegisterConsentViews();
        // The list of opened links is shared by the whole process, and the links test counts its
        // entries exactly.
        engine::Application::ClearOpenedURLs();
    }
    // Runs while prefs_ still exists, because members are destroyed after the destructor's body.
    ~ConsentScreenTest() override {
        CMP::ResetStatics();
        engine::Application::SetPersistentDataPath(previousData_);
    }
    // Makes a screen from its template, remembers it in view_ for the helpers and runs its first
    // frame. The null check is an EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    GDPRView& Open() {
        auto* view = engine::Instantiate<GDPRView>(engine::Templates::Find(vellmark::content::kGdprViewTemplate));
        EXPECT_NE(view, nullptr);
        view_ = view;
        StepFrames(1);
        return *view;
    }
    // Turns null once the screen has been destroyed, which the tests use as the sign that it
    // closed.
    GDPRView* view() { return view_.get(); }
    engine::RectTransform& page(int i) { return *view_->pages.at(static_cast<std::size_t>(i)); }
    // Goes by the active flag, so in the middle of a slide both the leaving and the arriving page
    // are listed. Callers that expect one page step past the slide first.
    std::vector<int> shownPages() {
        std::vector<int> shown;
        for (int i = 0; i < GDPRView::kPageCount; ++i)
            if (page(i).gameObject().activeSelf()) shown.push_back(i);
        return shown;
    }
    // A row of a page's list by page and row name ("Partners/Unity").
    engine::Transform& RowIn(std::string_view rowPath) {
        // Splits at the first slash and puts the list's path between the halves: "Partners/Unity"
        // becomes "Partners/List/Content/Unity".
        const std::size_t slash = rowPath.find('/');
        const std::string path =
            std::string(rowPath.substr(0, slash)) + "/List/Content" + std::string(rowPath.substr(slash));
        engine::Transform* row = view_->transform().Find(path);
        EXPECT_NE(row, nullptr) << path;
        return *row;
    }
    // The row's own switch: on its line, in the header of a row that unfolds.
    ToogleController& SwitchIn(std::string_view rowPath) {
        engine::Transform& row = RowIn(rowPath);
        engine::Transform* t = row.Find("Toogle");
        if (t == nullptr) t = row.Find("Header/Toogle");
        EXPECT_NE(t, nullptr) << rowPath;
        return *t->gameObject().GetComponent<ToogleController>();
    }
    // Calls the switch's handler without any hit test, so it works on a switch that is covered,
    // scrolled away or on a hidden page. Use Tap where the layout matters.
    static void Click(ToogleController& t) {
        engine::PointerEventData e;
        t.OnPointerClick(e);
    }
    // Raises the static event that a clicked link raises, so no text has to be on screen. A screen
    // listening to it reacts whichever page it shows.
    static void Link(std::string keyword, std::string id) { LinkHandlerForTMPText::OnClickedOnLinkEvent.Raise(keyword, id); }
    // Reads the record back from storage instead of CMP::TCData, so a choice that changed in
    // memory but was not saved fails the test.
    static TCData Stored() { return SavingSystem<TCData>::LoadJsonData(); }
    // A finger through the input system and the event system, as a player taps.
    engine::ScriptedInputSource& Finger() {
        return world().Service<engine::InputSystem>().UseSource<engine::ScriptedInputSource>();
    }
    void TapAt(engine::Vector2 at) {
        // The gesture is only queued here; the frames stepped next play the press, the hold and
        // the release, so the caller can check the result at once.
        Finger().Now().Press(at).Hold(1).Release();
        StepFrames(3);
    }
    // On the first letter of the text's link with that id.
    void TapLink(const engine::Text& text, std::string_view id) {
        // Stays -1 when no link has the id, and the assertion below then ends this helper without
        // tapping. If an id occurs twice, the last link wins.
        int link = -1;
        for (int i = 0; i < text.linkCount(); ++i)
            if (text.link(i).id == id) link = i;
        ASSERT_GE(link, 0) << id;
        // The character's cell is in the text's own coordinates and has to be transformed before
        // it can serve as a tap position.
        const engine::Vector2 cell = text.layout().CharacterRect(text.link(link).firstCharacter).center();
        const engine::Vector3 onScreen = text.transform().TransformPoint({cell.x, cell.y, 0});
        TapAt({onScreen.x, onScreen.y});
    }
    // On the centre of what the element covers on the screen.
    void Tap(const engine::Component& target) {
        std::array<engine::Vector3, 4> corners;
        // Corners 0 and 2 are diagonal, so their average is the middle wherever the element's
        // pivot lies.
        engine::RectTransform::Of(target.gameObject())->GetWorldCorners(corners);
        TapAt({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    }

    engine::testing::FreshPrefs prefs_;
    std::string previousData_;
    engine::Ref<GDPRView> view_;
};

// Accept-all is checked in three places: the stored record, the manager's view of the publisher's
// interest, and the published preference keys.
TEST_F(ConsentScreenTest, AcceptOnTheWelcomePageStoresEverySwitchOnCompletesAndCloses) {
    Open();
    ASSERT_EQ(shownPages(), std::vector<int>{ConsentPage::kWelcomePage});
    view()->acceptWelcomePageButton->Press();
    // Destruction takes effect at the end of a frame, so the screen is still there until one has
    // passed.
    StepFrames(1);
    EXPECT_EQ(view(), nullptr) << "the screen is gone";
    const TCData stored = Stored();
    for (const auto& [id, on] : stored.purposes.consents) EXPECT_TRUE(on) << "purpose " << id;
    for (const auto& [id, on] : stored.vendors.consents) EXPECT_TRUE(on) << "vendor " << id;
    EXPECT_TRUE(CMP::GetLegitimateInterestStatus(ToogleType::VendorLegitimateInterest, "Pellaro"));
    EXPECT_TRUE(stored.IsAlreadyAsked);
    EXPECT_EQ(stored.eventStatus, "useractioncomplete");
    // Each entry is the id, a space, 1 or 0 and a comma, in the record's order, with a comma after
    // the last one too.
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedPurposeConsents"), "2 1,3 1,4 1,5 1,6 1,7 1,8 1,9 1,10 1,");
    // Looks for a switched-off flag anywhere in the list. The space in front ties the match to the
    // flag and keeps it off the last digit of an id.
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedVendorConsents").find(" 0,"), std::string::npos);
}

// A quick double tap, or accept then confirm, can land twice before the screen is gone at
// the frame's end: the record is completed, and the consent event sent, once.
TEST_F(ConsentScreenTest, TwoCompletingPressesInOneFrameCompleteOnce) {
    int completions = 0, acceptAlls = 0;
    // The counter's address serves as the listener's key, unique here and at hand again for
    // removal. Events with another status are not counted.
    CMP::eventHandler.Add(engine::EventKey(&completions), [&](int, const TCData& r, bool) {
        if (r.eventStatus == "useractioncomplete") ++completions;
    });
    CMP::acceptAllEventHandler.Add(engine::EventKey(&acceptAlls), [&] { ++acceptAlls; });
    Open();
    view()->acceptWelcomePageButton->Press();
    view()->acceptWelcomePageButton->Press();
    // A different button on a page that is not shown: completing once has to hold for the screen
    // as a whole, not for each button.
    view()->confirmChoisesPurposesPageButton->Press();
    StepFrames(1);
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(acceptAlls, 1);
    // The listeners capture local counters by reference, so they must be gone before the test
    // returns.
    CMP::eventHandler.Remove(engine::EventKey(&completions));
    CMP::acceptAllEventHandler.Remove(engine::EventKey(&acceptAlls));
}

// Confirm has to store the switches as they stand, unlike accept-all, which turns them on.
TEST_F(ConsentScreenTest, ConfirmKeepsExactlyTheChoicesMade) {
    Open().SetStartPage(ConsentPage::kPersonalizePage);
    Link("Customize options", "customizeOptions");
    // A slide lasts 16 frames of 1/64 s, a quarter of a second, so half a second leaves the new
    // page at rest.
    StepSeconds(0.5);
    ASSERT_EQ(shownPages(), std::vector<int>{ConsentPage::kPurposesPage});
    view()->openPartnersButton->Press();
    StepSeconds(0.5);
    Click(SwitchIn("Partners/Unity"));
    Click(SwitchIn("Partners/Meta"));
    // The second click takes Meta back to off, so just Unity and Pangle may be on in the stored
    // record.
    Click(SwitchIn("Partners/Meta"));
    Click(SwitchIn("Partners/Pangle"));
    view()->confirmChoisesPartnersPageButton->Press();
    StepFrames(1);
    const TCData stored = Stored();
    for (const auto& [id, on] : stored.vendors.consents)
        EXPECT_EQ(on, id == ConsentIDs::Unity || id == ConsentIDs::Pangle) << "vendor " << id;
    // No purpose was touched, so confirming from the partners page must leave all of them off.
    for (const auto& [id, on] : stored.purposes.consents) EXPECT_FALSE(on) << "purpose " << id;
    EXPECT_TRUE(stored.IsAlreadyAsked);
}

TEST_F(ConsentScreenTest, ThePartnersPageClosesToTheWayItWasOpened) {
    // One way to reach the partners page, and the page that closing it must return to.
    struct Case {
        const char* name;
        std::function<void(GDPRView&)> open;
        int closesTo;
    } cases[] = {
        {"from page 2", [](GDPRView&) { Link("our partners", "ourPartners"); }, ConsentPage::kPersonalizePage},
        {"from page 3",
         [this](GDPRView& v) {
             Link("Customize options", "customizeOptions");
             StepSeconds(0.5);
             v.openPartnersButton->Press();
         },
         ConsentPage::kPurposesPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Links are raised through a static event, so a screen left over from the previous case
        // could answer as well.
        ResetWorld();
        GDPRView& v = Open();
        v.SetStartPage(ConsentPage::kPersonalizePage);
        c.open(v);
        StepSeconds(0.5);
        ASSERT_EQ(shownPages(), std::vector<int>{ConsentPage::kPartnersPage});
        v.closePartnersButton->Press();
        StepSeconds(0.5);
        EXPECT_EQ(shownPages(), std::vector<int>{c.closesTo});
        // Being active is not enough: a page stuck partway through a slide would pass the check
        // above and fail this one.
        EXPECT_EQ(page(c.closesTo).anchoredPosition().x, 0.0f);
    }
    // Opened alone, as the privacy settings do: the page before it is the one set on the first frame.
    ResetWorld();
    // Starts this part with a reset manager, because the cases above have used its static state.
    CMP::ResetStatics();
    auto& cmpObject = Create("CMP");
    cmpObject.AddComponent<CMP>();
    StepFrames(1);  // the manager's first frame loads the templates
    CMP::OpenGDPRScreen(ConsentPage::kPartnersPage);
    StepFrames(1);
    GDPRView* opened = nullptr;
    // The manager makes this screen itself, so it is looked up among the world's objects and put
    // into view_, which page() and shownPages() read.
    world().ForEachGameObject([&](engine::GameObject& go) {
        if (auto* v = go.GetComponent<GDPRView>()) opened = v;
    });
    ASSERT_NE(opened, nullptr);
    view_ = opened;
    EXPECT_EQ(shownPages(), std::vector<int>{ConsentPage::kPartnersPage});
    opened->closePartnersButton->Press();
    StepSeconds(0.5);
    EXPECT_EQ(shownPages(), std::vector<int>{ConsentPage::kPersonalizePage});
}

// Two page changes within one slide: the second involves a page the first is still sliding.
// Without stopping that older slide it ends later and hides the page just shown: no page left.
TEST_F(ConsentScreenTest, ASecondPageChangeWithinASlideLeavesItsPageShown) {
    // Two page changes made one shortly after the other, and the one page that must remain.
    struct Case {
        const char* name;
        std::function<void(GDPRView&)> first, second;
        int shown;
    } cases[] = {
        {"purposes opened and closed at once", [](GDPRView&) { Link("Customize options", "customizeOptions"); },
         [](GDPRView& v) { v.closeAdvertisingPreferencesButton->Press(); }, ConsentPage::kPersonalizePage},
        {"partners opened and closed at once", [](GDPRView&) { Link("our partners", "ourPartners"); },
         [](GDPRView& v) { v.closePartnersButton->Press(); }, ConsentPage::kPersonalizePage},
        {"purposes, then partners before purposes arrived",
         [](GDPRView&) { Link("Customize options", "customizeOptions"); },
         [](GDPRView& v) { v.openPartnersButton->Press(); }, ConsentPage::kPartnersPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        GDPRView& v = Open();
        v.SetStartPage(ConsentPage::kPersonalizePage);
        c.first(v);
        // 0.1 s is well inside the quarter-second slide, so the second change meets pages that are
        // still moving.
        StepSeconds(0.1);
        c.second(v);
        // Long enough for both slides to have ended, so a late hide by the older one would show in
        // the checks below.
        StepSeconds(1.0);
        EXPECT_EQ(shownPages(), std::vector<int>{c.shown});
        EXPECT_EQ(page(c.shown).anchoredPosition().x, 0.0f);
    }
}

// The fixed frame step of 1/64 s is a power of two, so the positions come out exact and can be
// compared without a tolerance.
TEST_F(ConsentScreenTest, PagesSlideLinearlyAndTheLeavingOneHidesOnArrival) {
    GDPRView& v = Open();
    v.SetStartPage(ConsentPage::kPersonalizePage);
    Link("Customize options", "customizeOptions");  // leftward: 2 goes to -1500, 3 comes from +1500
    // The indices change as soon as the slide starts, not when the page arrives.
    EXPECT_EQ(v.currentPageIndex, ConsentPage::kPurposesPage);
    EXPECT_EQ(v.previousPageIndex(), ConsentPage::kPersonalizePage);
    // The whole way is 1500 units in 16 frames. After 8 of them page 2 stands at -750 and page 3,
    // coming from +1500, is still right of the centre.
    StepFrames(8);  // 8/64 s: half way
    EXPECT_EQ(page(2).anchoredPosition().x, -750.0f);
    EXPECT_LT(page(2).anchoredPosition().x, 0.0f);
    EXPECT_GT(page(3).anchoredPosition().x, 0.0f);
    EXPECT_TRUE(page(2).gameObject().activeSelf());
    // Frame 15 is the last one before arrival, and the leaving page must still be visible. The
    // next frame ends the slide and hides it.
    StepFrames(7);
    EXPECT_TRUE(page(2).gameObject().activeSelf());
    StepFrames(1);
    EXPECT_EQ(page(2).anchoredPosition().x, -1500.0f);
    EXPECT_FALSE(page(2).gameObject().activeSelf());
    EXPECT_EQ(page(3).anchoredPosition().x, 0.0f);
}

// A switch made by unfolding a row is its row's interest from its first look at the record.
TEST_F(ConsentScreenTest, AnUnfoldedSwitchShowsAndWritesItsOwnInterest) {
    // Set before the screen exists and different from the default, so a switch that looked up
    // another interest first would show off.
    CMP::ChangeLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Pellaro", true);
    GDPRView& v = Open();
    v.SetStartPage(ConsentPage::kPurposesPage);
    StepFrames(1);
    auto* row = RowIn("Purposes/LM_MeasureAdvertising").gameObject().GetComponent<TextExpander>();
    ASSERT_NE(row, nullptr);
    row->expandButton->Press();
    // A plain pointer, good while the row stays unfolded. The presses further down fold the row,
    // and the test does not use it after that.
    ToogleController* made = row->currentLegitimateToogle.get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->toogleType, ToogleType::MeasureAdvertisingPerfomance);
    EXPECT_TRUE(made->isEnabled) << "shows the stored interest of its own row";
    // isEnabled is right at once, but the knob needs time to travel, so its position is compared
    // after a wait.
    StepSeconds(0.3);
    EXPECT_EQ(made->toogleToMove->anchoredPosition().x, ToogleController::kOnX);
    Click(*made);
    EXPECT_FALSE(CMP::GetLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Pellaro"));
    EXPECT_FALSE(CMP::GetLegitimateInterestStatus(ToogleType::VendorLegitimateInterest, "Pellaro"));
    // Entry 0 is the publisher and interest 5 is switch kind 25 + 5 = 30,
    // MeasureAdvertisingPerfomance.
    EXPECT_FALSE(Stored().legitimateInterests.consents.at(0).legitimateInterests.at(5).isConsented);

    // Unfold, fold, unfold: one of each.
    row->expandButton->Press();
    row->expandButton->Press();
    // What the fold removed is gone after the frame's end; counted earlier, the old text and
    // switch could still be among the children.
    StepFrames(1);
    int texts = 0, switches = 0;
    for (int i = 0; i < row->transform().childCount(); ++i) {
        engine::GameObject& child = row->transform().GetChild(i)->gameObject();
        // The label is the row's own line of text and is there whether folded or not, so it is
        // left out. Each true comparison adds one to the count.
        texts += child.GetComponent<engine::Text>() != nullptr && child.name() != "Label";
        switches += child.GetComponent<ToogleController>() != nullptr;
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(switches, 1);
    // A search from the end limited to position 0 finds the prefix there or not at all, which
    // makes this a starts-with check.
    EXPECT_EQ(row->currentExpandedText->text().rfind(TextExpander::kNewLinePrefix, 0), 0u);
}

// The keys follow the switches shown; completion publishes the final choice, so a consent
// given, shown and then withdrawn is not left in the keys.
TEST_F(ConsentScreenTest, AConsentWithdrawnBeforeConfirmingIsNotLeftInTheKeys) {
    GDPRView& v = Open();
    v.SetStartPage(ConsentPage::kPurposesPage);
    StepFrames(1);
    // The reference stays good while the partners page is open, because leaving a page hides it
    // and does not destroy it.
    ToogleController& all = SwitchIn("Purposes/All purposes");
    Click(all);
    v.openPartnersButton->Press();  // away and back: the purposes page is shown again
    StepSeconds(0.5);
    v.closePartnersButton->Press();
    StepSeconds(0.5);
    // The first four characters are the entry of purpose 2, enough to see that the page, shown
    // again, has published the switched-on state.
    ASSERT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedPurposeConsents").substr(0, 4), "2 1,");
    // Now the record says off while the keys still say on, the state that completion has to
    // correct.
    Click(all);
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedPurposeConsents").substr(0, 4), "2 1,")
        << "a click alone does not rewrite the keys";
    v.confirmChoisesPurposesPageButton->Press();
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedPurposeConsents"), "2 0,3 0,4 0,5 0,6 0,7 0,8 0,9 0,10 0,");
}

// Covers switches that share a vendor, one that has none, and the two that set a whole list at
// once.
TEST_F(ConsentScreenTest, SwitchesReadAndWriteTheirTargets) {
    GDPRView& v = Open();
    v.SetStartPage(ConsentPage::kPartnersPage);
    StepFrames(1);
    ToogleController& firebase = SwitchIn("Partners/Firebase");
    ToogleController& google = SwitchIn("Partners/Google");
    // Firebase and Google both stand for vendor 755, so the record changes for both while just the
    // clicked switch moves.
    Click(firebase);
    EXPECT_TRUE(CMP::GetConsentStatus(CMP::TCData.vendors.consents, ConsentIDs::Google)) << "Firebase writes 755";
    EXPECT_FALSE(google.isEnabled) << "the other switch of 755 does not move";
    Click(SwitchIn("Partners/GameAnalytics"));
    // The full list is compared, so a write to any other vendor would show. The single 1 is the
    // one from the Firebase click.
    EXPECT_EQ(CMP::ConsentList(CMP::TCData.vendors.consents),
              "597 0,755 1,1301 0,89 0,793 0,1697 0,2878 0,262 0,667 0,736 0,2898 0,986 0,333 0,82 0,458 0,512 0,628 0,1216 0,867 0,")
        << "GameAnalytics writes nothing";

    ToogleController& allPartners = SwitchIn("Partners/All partners");
    // One vendor is already on, yet the all-partners switch still shows off, so the next click
    // turns everything on.
    EXPECT_FALSE(allPartners.isEnabled);
    Click(allPartners);
    for (const auto& ref : v.partnersToogles) EXPECT_TRUE(ref->isEnabled);
    for (const auto& [id, on] : CMP::TCData.vendors.consents) EXPECT_TRUE(on) << id;
    // The knobs need a moment to reach their end position after a change made by another switch.
    StepSeconds(0.2);
    EXPECT_EQ(google.toogleToMove->anchoredPosition().x, ToogleController::kOnX);
    EXPECT_EQ(google.toogleBG->color(), google.enabledColor);

    // An all-purposes switch writes 2..10 and leaves 1 and 11, which have no entry.
    ToogleController& allPurposes = SwitchIn("Purposes/All purposes");
    // Sets the state and then does the storing part by hand, so the outcome does not depend on
    // what a click would toggle.
    allPurposes.isEnabled = true;
    allPurposes.SetCurrentConsent();
    EXPECT_EQ(CMP::ConsentList(CMP::TCData.purposes.consents), "2 1,3 1,4 1,5 1,6 1,7 1,8 1,9 1,10 1,");
    // Inserting missing keys while writing would grow the map to 11 entries; it has to stay at 9.
    EXPECT_EQ(CMP::TCData.purposes.consents.size(), 9u);
}

TEST_F(ConsentScreenTest, LinksOpenPagesAndLearnMore) {
    GDPRView& v = Open();
    // Four links are raised and three addresses are expected: Terms goes by its keyword with
    // whatever id it has, and a partner without a known policy opens nothing.
    Link("Terms", "anything");
    Link("Privacy Policy", "privacy");
    Link("Privacy Policy | Meta", "policy");
    Link("Privacy Policy | Nobody", "policy");
    // Stops the test on a wrong count, since the checks below index the list.
    ASSERT_EQ(engine::Application::openedURLs().size(), 3u);
    EXPECT_EQ(engine::Application::openedURLs()[0], v.termsLink);
    EXPECT_EQ(engine::Application::openedURLs()[1], v.privacyPolicyLink);
    EXPECT_EQ(engine::Application::openedURLs()[2], "https://www.facebook.com/privacy/policy/");

    v.SetStartPage(ConsentPage::kPurposesPage);
    struct Case {
        const char* id;
        // Names the controller's field that holds the expected text, so the table can be written
        // before there is an object to read it from.
        std::string LearnMorePageController::*text;
        ToogleType type;
        bool switchShown;
    } cases[] = {
        {"LM_MeasureAdvertising", &LearnMorePageController::measureAdvertisingPerformanceText,
         ToogleType::MeasureAdvertisingPerfomance, true},
        {"LM_CreateProfiles", &LearnMorePageController::createProfilesForPersonalizedAdvertisingText,
         ToogleType::CreateProfilesForPersonalizedAds, false},
        {"LM_ActivelyScanDeviceCharacteristicsForIdentification",
         &LearnMorePageController::activelyScanDeviceCharacteristicsForIdentification, ToogleType::Dedault, false},
        {"LM_StoreAccess", &LearnMorePageController::storeAccessInformationOnADeviceText,
         ToogleType::StoreAndAccessInformation, true},
    };
    // One interest is on, so the first case can tell a switch that read the record from one left
    // at its default.
    CMP::ChangeLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Pellaro", true);
    LearnMorePageController& learnMore = *v.learnMorePage;
    // The cases share one screen on purpose: the page has a single switch that must take a new
    // kind each time, be hidden for the second and third case and come back for the fourth.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Link("Learn more", c.id);
        StepSeconds(0.5);
        EXPECT_EQ(shownPages(), std::vector<int>{ConsentPage::kLearnMorePage});
        EXPECT_EQ(learnMore.descriptionText->text(), learnMore.*c.text);
        ToogleController& s = *learnMore.toogleController;
        EXPECT_EQ(s.toogleType, c.type);
        // Asks for the whole chain of parents, so a visible switch on a hidden page would not
        // count.
        EXPECT_EQ(s.gameObject().activeInHierarchy(), c.switchShown);
        if (c.type == ToogleType::MeasureAdvertisingPerfomance) {
            EXPECT_TRUE(s.isEnabled);
        }
        if (c.type == ToogleType::StoreAndAccessInformation) {
            EXPECT_FALSE(s.isEnabled) << "no such interest: always off";
            // A copy of the record from before the click. Comparing the interests as JSON shows a
            // change in any of them, not just in one that was thought of.
            const TCData before = CMP::TCData;
            Click(s);
            EXPECT_EQ(engine::JsonUtility::ToJson(Stored().legitimateInterests), engine::JsonUtility::ToJson(before.legitimateInterests));
        }
        learnMore.backButton->Press();
        StepSeconds(0.5);
        EXPECT_EQ(shownPages(), std::vector<int>{ConsentPage::kPurposesPage});
    }
}

// Back from a learn-more page and straight into another while the page is still sliding out:
// its switch stays on screen and must show the new interest, not the last one.
TEST_F(ConsentScreenTest, ALearnMorePageReopenedWhileSlidingOutShowsItsOwnInterest) {
    // Advertising is on and content is off, so a switch still showing the earlier interest can be
    // told apart.
    CMP::ChangeLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Pellaro", true);
    GDPRView& v = Open();
    v.SetStartPage(ConsentPage::kPurposesPage);
    Link("Learn more", "LM_MeasureAdvertising");
    StepSeconds(0.5);
    ToogleController& s = *v.learnMorePage->toogleController;
    ASSERT_TRUE(s.isEnabled);
    v.learnMorePage->backButton->Press();
    // The page is still active this early in its slide, so reopening does not activate it afresh,
    // and a refresh tied to activation alone would be missed.
    StepSeconds(0.1);
    Link("Learn more", "LM_MeasureContent");
    StepSeconds(0.5);
    EXPECT_EQ(shownPages(), std::vector<int>{ConsentPage::kLearnMorePage});
    EXPECT_EQ(s.toogleType, ToogleType::MeasureContentPerfomance);
    EXPECT_FALSE(s.isEnabled) << "measuring content was never allowed";
    // The knob is checked as well as the state, because it is what the player sees.
    EXPECT_EQ(s.toogleToMove->anchoredPosition().x, ToogleController::kOffX);
}

// Runs the email form with and without a listener, then opens the consent screen from the settings
// and closes the settings again.
TEST_F(ConsentScreenTest, TheSettingsScreenHandsTheEmailToItsListenersAndNeverToTheLog) {
    auto& cmpObject = Create("CMP");
    cmpObject.AddComponent<CMP>();
    StepFrames(1);
    auto* settings = engine::Instantiate<PrivacySettingsView>(engine::Templates::Find(vellmark::content::kPrivacySettingsViewTemplate));
    ASSERT_NE(settings, nullptr);
    StepFrames(1);
    const std::string email = "jane.roe@example.org";
    // The pass without a listener comes first: an address that nobody takes must stay out of the
    // log too.
    for (bool listening : {false, true}) {
        SCOPED_TRACE(listening ? "a listener" : "no listener");
        std::vector<std::string> received;
        // Begins each pass with an empty listener list, so the first pass really has none and the
        // second has exactly its own.
        CMP::OnUserEmailReceivedEventHandler.Clear();
        if (listening)
            CMP::OnUserEmailReceivedEventHandler.Add(engine::EventKey(&received), [&](const std::string& e) { received.push_back(e); });
        settings->accessToDataButton->Press();
        EXPECT_TRUE(settings->accessDataHelpBox->activeSelf());
        settings->emailInputField->SetText(email);
        // Ends the editing before the button is pressed, as happens when a player leaves the
        // field.
        settings->emailInputField->DeactivateInputField();
        settings->sendEmailButton->Press();
        EXPECT_FALSE(settings->accessDataHelpBox->activeSelf());
        EXPECT_EQ(received, listening ? std::vector<std::string>{email} : std::vector<std::string>{});
        // Searches for the part before the at sign, so an address that was cut short or partly
        // masked is found too. Entries from the earlier pass are searched again.
        for (const auto& e : log().entries()) EXPECT_EQ(e.message.find("jane.roe"), std::string::npos) << e.message;
    }
    settings->preferencesButton->Press();
    StepFrames(1);
    int screens = 0;
    world().ForEachGameObject([&](engine::GameObject& go) {
        if (auto* v = go.GetComponent<GDPRView>()) {
            // Counts every consent screen in the world, so a press that opened two would be
            // noticed.
            ++screens;
            view_ = v;
        }
    });
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(shownPages(), std::vector<int>{ConsentPage::kPurposesPage});
    settings->closeButton->Press();
    StepFrames(1);
    // Closing the settings must not take along the screen that was opened from them.
    EXPECT_NE(view(), nullptr) << "the consent screen stays";
}

}  // namespace
}  // namespace Pellaro::CMP

namespace Pellaro::CMP {
namespace {

// Taps where the player sees things: the template's layout must let each tap reach its link,
// switch or button.
TEST_F(ConsentScreenTest, TapsOnALinkTheSwitchesAndTheConfirmButtonStoreWhatWasTapped) {
    // A fixed portrait size makes the layout, and with it every tap position, the same on each
    // run.
    engine::Screen::SetResolution(1080, 1920);
    GDPRView& v = Open();
    v.SetStartPage(ConsentPage::kPersonalizePage);
    StepFrames(1);
    // The link "our partners" in the text of page 2, on its first letter.
    TapLink(*page(ConsentPage::kPersonalizePage).Find("Body")->gameObject().GetComponent<engine::Text>(), "ourPartners");
    StepSeconds(0.5);
    ASSERT_EQ(shownPages(), std::vector<int>{ConsentPage::kPartnersPage});
    Tap(SwitchIn("Partners/Unity"));
    Tap(SwitchIn("Partners/Verve"));
    // The second tap turns Verve off again, leaving Unity and Adjust as the two vendors to be
    // stored.
    Tap(SwitchIn("Partners/Verve"));
    Tap(SwitchIn("Partners/Adjust"));
    EXPECT_TRUE(SwitchIn("Partners/Unity").isEnabled);
    // Tap steps three frames itself, so the screen can be expected gone right after it.
    Tap(*v.confirmChoisesPartnersPageButton);
    EXPECT_EQ(view(), nullptr);
    const TCData stored = Stored();
    EXPECT_TRUE(stored.IsAlreadyAsked);
    for (const auto& [id, on] : stored.vendors.consents)
        EXPECT_EQ(on, id == ConsentIDs::Unity || id == ConsentIDs::Adjust) << "vendor " << id;
}


// Builds an upright rectangle from the lower left and upper right corners, in the same coordinates
// that taps use.
engine::Rect OnScreen(const engine::RectTransform& rt) {
    std::array<engine::Vector3, 4> c;
    rt.GetWorldCorners(c);
    return engine::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}
engine::Rect OnScreen(const engine::Component& c) { return OnScreen(*engine::RectTransform::Of(c.gameObject())); }
// The slack lets neighbours touch: heights 0 to 10 and 10 to 20 do not overlap, because 10 is not
// below 9.99. Rounding in the layout would otherwise make adjoining rows fail.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float kSlack = 0.01f;
    return a.xMin() < b.xMax() - kSlack && b.xMin() < a.xMax() - kSlack && a.yMin() < b.yMax() - kSlack &&
           b.yMin() < a.yMax() - kSlack;
}

// The rows that unfold, in the order they are listed on the page.
std::vector<TextExpander*> UnfoldingRows(engine::RectTransform& page) {
    std::vector<TextExpander*> rows;
    page.gameObject().GetComponentsInChildren<TextExpander>(rows);
    return rows;
}

// What the player reads of an unfolded row must lie inside the row, below its own line and
// above the next row; no row may lie over another.
void ExpectReadable(engine::RectTransform& page, const TextExpander& unfolded) {
    // Read afresh on each call, after the layout has moved, so that positions come from the
    // present frame.
    const std::vector<TextExpander*> rows = UnfoldingRows(page);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            EXPECT_FALSE(Overlap(OnScreen(*rows[i]), OnScreen(*rows[j])))
                << rows[i]->gameObject().name() << " lies over " << rows[j]->gameObject().name();
    const engine::Rect row = OnScreen(unfolded);
    const engine::Text* text = unfolded.currentExpandedText.get();
    ASSERT_NE(text, nullptr);
    // The next row's top, or the list's end for the last row.
    float below = row.yMin();
    // Takes the top of the row that follows. The last row has none, so the loop stops before it
    // and its own lower edge stays the limit.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        if (rows[i] == &unfolded) below = OnScreen(*rows[i + 1]).yMax();
    // The lower edge of the row's own text. With y growing upward, it is the highest that unfolded
    // content may reach.
    const float lineTop = OnScreen(*unfolded.descriptionText).yMin();
    const engine::TextLayout& layout = text->layout();
    int placed = 0;
    for (int c = 0; c < text->parsed().characterCount(); ++c) {
        // Some characters have no cell in the layout, so they have no position to check.
        if (!layout.IsPlaced(c)) continue;
        ++placed;
        const engine::Rect cell = layout.CharacterRect(c);
        const engine::Vector3 top = text->transform().TransformPoint({cell.x, cell.yMax(), 0});
        const engine::Vector3 bottom = text->transform().TransformPoint({cell.x, cell.yMin(), 0});
        ASSERT_LE(top.y, lineTop + 0.01f) << "the unfolded text runs over the row's own line at character " << c;
        ASSERT_GE(bottom.y, below - 0.01f) << "the unfolded text runs into the next row at character " << c;
    }
    // Without this a text that laid out nothing would pass, because the loop above would have
    // checked no character.
    EXPECT_GT(placed, 20);
    for (const engine::Component* made :
         {static_cast<const engine::Component*>(unfolded.currentLegitimateToogle.get()),
          static_cast<const engine::Component*>(unfolded.currentPartnersInfo.get())}) {
        // A row may make a switch, a partner's information or neither, so a missing one is no
        // failure.
        if (made == nullptr) continue;
        const engine::Rect r = OnScreen(*made);
        EXPECT_TRUE(r.yMax() <= lineTop + 0.01f && r.yMin() >= below - 0.01f && !Overlap(r, OnScreen(*text)))
            << made->gameObject().name() << " is not on its own line between the text and the next row";
    }
}

// Unfolding a row of either list pushes the rows below it down far enough to read what it
// made; folding it puts every row back where it was.
TEST_F(ConsentScreenTest, AnUnfoldedRowIsReadableBetweenItsLineAndTheNextRowAndFoldingPutsTheRowsBack) {
    // A row to unfold and the page it is on; the cases include the last row of each list, where no
    // further row marks the limit.
    struct Case {
        int page;
        const char* row;
    };
    const Case cases[] = {
        {ConsentPage::kPurposesPage, "LM_UseLimitedData"},             // a purpose that makes a switch
        {ConsentPage::kPurposesPage, "LM_DevelopAndImproveServices"},  // the last purpose, above the closing text
        {ConsentPage::kPartnersPage, "Firebase"},                      // a partner with its information
        {ConsentPage::kPartnersPage, "Verve"},                         // the list's last row
    };
    engine::Screen::SetResolution(1080, 1920);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        GDPRView& v = Open();
        v.SetStartPage(c.page);
        StepFrames(1);
        engine::RectTransform& shown = page(c.page);
        const std::vector<TextExpander*> rows = UnfoldingRows(shown);
        // Filled before anything is unfolded and in the same order as rows, so entry i can be
        // compared with row i after folding.
        std::vector<engine::Rect> folded;
        TextExpander* row = nullptr;
        for (TextExpander* r : rows) {
            folded.push_back(OnScreen(*r));
            if (r->gameObject().name() == c.row) row = r;
        }
        ASSERT_NE(row, nullptr);
        row->expandButton->Press();
        StepFrames(1);
        ExpectReadable(shown, *row);
        // A second row unfolded above it pushes it down as a whole.
        TextExpander* first = rows.front() == row ? rows.back() : rows.front();
        // The other row is the first on the page, or the last when the tested row is itself the
        // first, so two different rows are open together.
        first->expandButton->Press();
        StepFrames(1);
        ExpectReadable(shown, *row);
        ExpectReadable(shown, *first);

        // The row unfolded first is folded first, while the other is still open, so the result
        // cannot depend on undoing the presses in reverse.
        row->expandButton->Press();
        first->expandButton->Press();
        StepFrames(1);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const engine::Rect now = OnScreen(*rows[i]);
            EXPECT_NEAR(now.yMin(), folded[i].yMin(), 0.01f) << rows[i]->gameObject().name();
            EXPECT_NEAR(now.yMax(), folded[i].yMax(), 0.01f) << rows[i]->gameObject().name();
        }
        // The next case opens its own screen in the same world, so this one has to be gone before
        // that.
        engine::Destroy(&v.gameObject());
        StepFrames(1);
    }
}

// Rows unfolded by taps move the rows below them; a drag scrolls the partners list without
// switching what it started on; every tap still reaches the switch drawn under it, and
// nothing scrolled out of the list's view can be tapped where the page shows something else.
TEST_F(ConsentScreenTest, TapsReachTheSwitchesDrawnUnderThemAfterRowsUnfoldAndTheListScrolls) {
    engine::Screen::SetResolution(1080, 1920);
    GDPRView& v = Open();
    v.SetStartPage(ConsentPage::kPurposesPage);
    StepFrames(1);
    auto* limited = RowIn("Purposes/LM_UseLimitedData").gameObject().GetComponent<TextExpander>();
    auto* measure = RowIn("Purposes/LM_MeasureAdvertising").gameObject().GetComponent<TextExpander>();
    // Each Tap works out the position from the layout at that moment, so it keeps aiming at the
    // drawn place after rows have moved.
    Tap(*limited->expandButton);
    ASSERT_NE(limited->currentLegitimateToogle.get(), nullptr);
    Tap(*measure->expandButton);  // moved down by the row above
    ASSERT_TRUE(measure->isExpanded);
    Tap(*limited->currentLegitimateToogle);
    EXPECT_TRUE(CMP::GetLegitimateInterestStatus(ToogleType::UseLimitedDataToSelectAds, "Pellaro"));
    // The row below has a switch of its own unfolded by now; it must not be the one that took the
    // tap.
    EXPECT_FALSE(CMP::GetLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Pellaro"));
    // The learn-more link of a row pushed down by the one unfolded above it, and back.
    auto* pushed = RowIn("Purposes/LM_UseProfilesContent").gameObject().GetComponent<TextExpander>();
    // The id of the link decides the switch kind checked below, so a tap that landed on a
    // neighbouring row's link would be noticed.
    TapLink(*pushed->descriptionText, "LM_UseProfilesContent");
    StepSeconds(0.5);
    ASSERT_EQ(shownPages(), std::vector<int>{ConsentPage::kLearnMorePage});
    EXPECT_EQ(v.learnMorePage->toogleController->toogleType, ToogleType::UseProfilesToSelectPersonalizedContent);
    Tap(*v.learnMorePage->backButton);
    StepSeconds(0.5);
    ASSERT_EQ(shownPages(), std::vector<int>{ConsentPage::kPurposesPage});

    Tap(*v.openPartnersButton);
    StepSeconds(0.5);
    ASSERT_EQ(shownPages(), std::vector<int>{ConsentPage::kPartnersPage});
    for (const char* name : {"Partners/Adjust", "Partners/Unity"}) {
        auto* row = RowIn(name).gameObject().GetComponent<TextExpander>();
        Tap(*row->expandButton);
        ASSERT_TRUE(row->isExpanded) << name;
    }
    // The list's visible window, which stays put while its rows scroll, so it is measured once and
    // used for all the checks below.
    const engine::Rect list = OnScreen(*engine::RectTransform::Of(page(ConsentPage::kPartnersPage).Find("List")->gameObject()));
    // The rest of the test needs this: were the last row already in view, reaching it would not
    // prove any scrolling.
    ASSERT_LT(OnScreen(RowIn("Partners/Verve")).yMax(), list.yMin()) << "the unfolded rows push the last one out of view";
    // Adjust unfolded above has pushed Unity down, so this tap works only if hit areas follow the
    // rows.
    Tap(SwitchIn("Partners/Unity"));
    EXPECT_TRUE(SwitchIn("Partners/Unity").isEnabled);

    // Drag the list up, starting on Meta's switch, further than it can go.
    const engine::Rect meta = OnScreen(SwitchIn("Partners/Meta"));
    Finger().Now().Press(meta.center()).MoveTo(meta.center() + engine::Vector2(0, 700), 12).Hold(1).Release();
    // Enough frames for the press, the twelve moves, the hold and the release, 15 steps if each
    // takes a frame.
    StepFrames(16);
    EXPECT_FALSE(SwitchIn("Partners/Meta").isEnabled) << "a drag is no tap";
    // 700 units is more than the list can travel, so it must stop with the last row's lower edge
    // on the window's lower edge.
    EXPECT_NEAR(OnScreen(RowIn("Partners/Verve")).yMin(), list.yMin(), 0.01f) << "scrolled to the list's end, no further";
    ASSERT_GT(OnScreen(RowIn("Partners/All partners")).yMin(), list.yMax()) << "the first row went out at the top";
    Tap(SwitchIn("Partners/All partners"));  // where it would be: under the title, clipped
    EXPECT_FALSE(SwitchIn("Partners/All partners").isEnabled) << "a row out of view took a tap";
    // The same row lay below the window before the drag, so its switch has to be reachable at its
    // scrolled position.
    Tap(SwitchIn("Partners/Verve"));
    EXPECT_TRUE(SwitchIn("Partners/Verve").isEnabled);

    Tap(*v.confirmChoisesPartnersPageButton);
    ASSERT_EQ(view(), nullptr);
    const TCData stored = Stored();
    // Unity was tapped before the scroll and Verve after it. Any other vendor found on would mean
    // that the drag or the clipped tap had switched something.
    for (const auto& [id, on] : stored.vendors.consents)
        EXPECT_EQ(on, id == ConsentIDs::Unity || id == ConsentIDs::Verve) << "vendor " << id;
}

}  // namespace
}  // namespace Pellaro::CMP
