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
#include "engine/render/Screen.h"
#include "engine/platform/Application.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/PointerEventData.h"
#include "sdk/startup/SDKStarter.h"
#include "support/FreshPrefs.h"
#include "support/WorldFixture.h"

namespace Pellaro::CMP {
namespace {

using vellmark::content::ConsentPage;

class ConsentScreenTest : public engine::testing::WorldFixture {
protected:
    ConsentScreenTest() {
        previousData_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(prefs_.folder().string());
        CMP::ResetStatics();
        vellmark::content::RegisterConsentViews();
        engine::Application::ClearOpenedURLs();
    }
    ~ConsentScreenTest() override {
        CMP::ResetStatics();
        engine::Application::SetPersistentDataPath(previousData_);
    }
    GDPRView& Open() {
        auto* view = engine::Instantiate<GDPRView>(engine::Templates::Find(vellmark::content::kGdprViewTemplate));
        EXPECT_NE(view, nullptr);
        view_ = view;
        StepFrames(1);
        return *view;
    }
    GDPRView* view() { return view_.get(); }
    engine::RectTransform& page(int i) { return *view_->pages.at(static_cast<std::size_t>(i)); }
    std::vector<int> shownPages() {
        std::vector<int> shown;
        for (int i = 0; i < GDPRView::kPageCount; ++i)
            if (page(i).gameObject().activeSelf()) shown.push_back(i);
        return shown;
    }
    ToogleController& SwitchIn(std::string_view rowPath) {
        engine::Transform* row = view_->transform().Find(rowPath);
        EXPECT_NE(row, nullptr) << rowPath;
        ToogleController* t = row->Find("Toogle")->gameObject().GetComponent<ToogleController>();
        return *t;
    }
    static void Click(ToogleController& t) {
        engine::PointerEventData e;
        t.OnPointerClick(e);
    }
    static void Link(std::string keyword, std::string id) { LinkHandlerForTMPText::OnClickedOnLinkEvent.Raise(keyword, id); }
    static TCData Stored() { return SavingSystem<TCData>::LoadJsonData(); }

    engine::testing::FreshPrefs prefs_;
    std::string previousData_;
    engine::Ref<GDPRView> view_;
};

TEST_F(ConsentScreenTest, AcceptOnTheWelcomePageStoresEverySwitchOnCompletesAndCloses) {
    Open();
    ASSERT_EQ(shownPages(), std::vector<int>{ConsentPage::kWelcomePage});
    view()->acceptWelcomePageButton->Press();
    StepFrames(1);
    EXPECT_EQ(view(), nullptr) << "the screen is gone";
    const TCData stored = Stored();
    for (const auto& [id, on] : stored.purposes.consents) EXPECT_TRUE(on) << "purpose " << id;
    for (const auto& [id, on] : stored.vendors.consents) EXPECT_TRUE(on) << "vendor " << id;
    EXPECT_TRUE(CMP::GetLegitimateInterestStatus(ToogleType::VendorLegitimateInterest, "Pellaro"));
    EXPECT_TRUE(stored.IsAlreadyAsked);
    EXPECT_EQ(stored.eventStatus, "useractioncomplete");
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedPurposeConsents"), "2 1,3 1,4 1,5 1,6 1,7 1,8 1,9 1,10 1,");
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedVendorConsents").find(" 0,"), std::string::npos);
}

// A quick double tap, or accept then confirm, can land twice before the screen is gone at
// the frame's end: the record is completed, and the consent event sent, once.
TEST_F(ConsentScreenTest, TwoCompletingPressesInOneFrameCompleteOnce) {
    int completions = 0, acceptAlls = 0;
    CMP::eventHandler.Add(engine::EventKey(&completions), [&](int, const TCData& r, bool) {
        if (r.eventStatus == "useractioncomplete") ++completions;
    });
    CMP::acceptAllEventHandler.Add(engine::EventKey(&acceptAlls), [&] { ++acceptAlls; });
    Open();
    view()->acceptWelcomePageButton->Press();
    view()->acceptWelcomePageButton->Press();
    view()->confirmChoisesPurposesPageButton->Press();
    StepFrames(1);
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(acceptAlls, 1);
    CMP::eventHandler.Remove(engine::EventKey(&completions));
    CMP::acceptAllEventHandler.Remove(engine::EventKey(&acceptAlls));
}

TEST_F(ConsentScreenTest, ConfirmKeepsExactlyTheChoicesMade) {
    Open().SetStartPage(ConsentPage::kPersonalizePage);
    Link("Customize options", "customizeOptions");
    StepSeconds(0.5);
    ASSERT_EQ(shownPages(), std::vector<int>{ConsentPage::kPurposesPage});
    view()->openPartnersButton->Press();
    StepSeconds(0.5);
    Click(SwitchIn("Partners/Unity"));
    Click(SwitchIn("Partners/Meta"));
    Click(SwitchIn("Partners/Meta"));
    Click(SwitchIn("Partners/Pangle"));
    view()->confirmChoisesPartnersPageButton->Press();
    StepFrames(1);
    const TCData stored = Stored();
    for (const auto& [id, on] : stored.vendors.consents)
        EXPECT_EQ(on, id == ConsentIDs::Unity || id == ConsentIDs::Pangle) << "vendor " << id;
    for (const auto& [id, on] : stored.purposes.consents) EXPECT_FALSE(on) << "purpose " << id;
    EXPECT_TRUE(stored.IsAlreadyAsked);
}

TEST_F(ConsentScreenTest, ThePartnersPageClosesToTheWayItWasOpened) {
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
        ResetWorld();
        GDPRView& v = Open();
        v.SetStartPage(ConsentPage::kPersonalizePage);
        c.open(v);
        StepSeconds(0.5);
        ASSERT_EQ(shownPages(), std::vector<int>{ConsentPage::kPartnersPage});
        v.closePartnersButton->Press();
        StepSeconds(0.5);
        EXPECT_EQ(shownPages(), std::vector<int>{c.closesTo});
        EXPECT_EQ(page(c.closesTo).anchoredPosition().x, 0.0f);
    }
    // Opened alone, as the privacy settings do: the page before it is the one set on the first frame.
    ResetWorld();
    CMP::ResetStatics();
    auto& cmpObject = Create("CMP");
    cmpObject.AddComponent<CMP>();
    StepFrames(1);  // the manager's first frame loads the templates
    CMP::OpenGDPRScreen(ConsentPage::kPartnersPage);
    StepFrames(1);
    GDPRView* opened = nullptr;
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
        StepSeconds(0.1);
        c.second(v);
        StepSeconds(1.0);
        EXPECT_EQ(shownPages(), std::vector<int>{c.shown});
        EXPECT_EQ(page(c.shown).anchoredPosition().x, 0.0f);
    }
}

TEST_F(ConsentScreenTest, PagesSlideLinearlyAndTheLeavingOneHidesOnArrival) {
    GDPRView& v = Open();
    v.SetStartPage(ConsentPage::kPersonalizePage);
    Link("Customize options", "customizeOptions");  // leftward: 2 goes to -1500, 3 comes from +1500
    EXPECT_EQ(v.currentPageIndex, ConsentPage::kPurposesPage);
    EXPECT_EQ(v.previousPageIndex(), ConsentPage::kPersonalizePage);
    StepFrames(8);  // 8/64 s: half way
    EXPECT_EQ(page(2).anchoredPosition().x, -750.0f);
    EXPECT_LT(page(2).anchoredPosition().x, 0.0f);
    EXPECT_GT(page(3).anchoredPosition().x, 0.0f);
    EXPECT_TRUE(page(2).gameObject().activeSelf());
    StepFrames(7);
    EXPECT_TRUE(page(2).gameObject().activeSelf());
    StepFrames(1);
    EXPECT_EQ(page(2).anchoredPosition().x, -1500.0f);
    EXPECT_FALSE(page(2).gameObject().activeSelf());
    EXPECT_EQ(page(3).anchoredPosition().x, 0.0f);
}

// A switch made by unfolding a row is its row's interest from its first look at the record.
TEST_F(ConsentScreenTest, AnUnfoldedSwitchShowsAndWritesItsOwnInterest) {
    CMP::ChangeLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Pellaro", true);
    GDPRView& v = Open();
    v.SetStartPage(ConsentPage::kPurposesPage);
    StepFrames(1);
    auto* row = v.transform().Find("Purposes/LM_MeasureAdvertising")->gameObject().GetComponent<TextExpander>();
    ASSERT_NE(row, nullptr);
    row->expandButton->Press();
    ToogleController* made = row->currentLegitimateToogle.get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->toogleType, ToogleType::MeasureAdvertisingPerfomance);
    EXPECT_TRUE(made->isEnabled) << "shows the stored interest of its own row";
    StepSeconds(0.3);
    EXPECT_EQ(made->toogleToMove->anchoredPosition().x, ToogleController::kOnX);
    Click(*made);
    EXPECT_FALSE(CMP::GetLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Pellaro"));
    EXPECT_FALSE(CMP::GetLegitimateInterestStatus(ToogleType::VendorLegitimateInterest, "Pellaro"));
    EXPECT_FALSE(Stored().legitimateInterests.consents.at(0).legitimateInterests.at(5).isConsented);

    // Unfold, fold, unfold: one of each.
    row->expandButton->Press();
    row->expandButton->Press();
    StepFrames(1);
    int texts = 0, switches = 0;
    for (int i = 0; i < row->transform().childCount(); ++i) {
        engine::GameObject& child = row->transform().GetChild(i)->gameObject();
        texts += child.GetComponent<engine::Text>() != nullptr && child.name() != "Label";
        switches += child.GetComponent<ToogleController>() != nullptr;
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(row->currentExpandedText->text().rfind(TextExpander::kNewLinePrefix, 0), 0u);
}

// The keys follow the switches shown; completion publishes the final choice, so a consent
// given, shown and then withdrawn is not left in the keys.
TEST_F(ConsentScreenTest, AConsentWithdrawnBeforeConfirmingIsNotLeftInTheKeys) {
    GDPRView& v = Open();
    v.SetStartPage(ConsentPage::kPurposesPage);
    StepFrames(1);
    ToogleController& all = SwitchIn("Purposes/All purposes");
    Click(all);
    v.openPartnersButton->Press();  // away and back: the purposes page is shown again
    StepSeconds(0.5);
    v.closePartnersButton->Press();
    StepSeconds(0.5);
    ASSERT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedPurposeConsents").substr(0, 4), "2 1,");
    Click(all);
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedPurposeConsents").substr(0, 4), "2 1,")
        << "a click alone does not rewrite the keys";
    v.confirmChoisesPurposesPageButton->Press();
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedPurposeConsents"), "2 0,3 0,4 0,5 0,6 0,7 0,8 0,9 0,10 0,");
}

TEST_F(ConsentScreenTest, SwitchesReadAndWriteTheirTargets) {
    GDPRView& v = Open();
    v.SetStartPage(ConsentPage::kPartnersPage);
    StepFrames(1);
    ToogleController& firebase = SwitchIn("Partners/Firebase");
    ToogleController& google = SwitchIn("Partners/Google");
    Click(firebase);
    EXPECT_TRUE(CMP::GetConsentStatus(CMP::TCData.vendors.consents, ConsentIDs::Google)) << "Firebase writes 755";
    EXPECT_FALSE(google.isEnabled) << "the other switch of 755 does not move";
    Click(SwitchIn("Partners/GameAnalytics"));
    EXPECT_EQ(CMP::ConsentList(CMP::TCData.vendors.consents),
              "597 0,755 1,1301 0,89 0,793 0,1697 0,2878 0,262 0,667 0,736 0,2898 0,986 0,333 0,82 0,458 0,512 0,628 0,1216 0,867 0,")
        << "GameAnalytics writes nothing";

    ToogleController& allPartners = SwitchIn("Partners/All partners");
    EXPECT_FALSE(allPartners.isEnabled);
    Click(allPartners);
    for (const auto& ref : v.partnersToogles) EXPECT_TRUE(ref->isEnabled);
    for (const auto& [id, on] : CMP::TCData.vendors.consents) EXPECT_TRUE(on) << id;
    StepSeconds(0.2);
    EXPECT_EQ(google.toogleToMove->anchoredPosition().x, ToogleController::kOnX);
    EXPECT_EQ(google.toogleBG->color(), google.enabledColor);

    // An all-purposes switch writes 2..10 and leaves 1 and 11, which have no entry.
    ToogleController& allPurposes = SwitchIn("Purposes/All purposes");
    allPurposes.isEnabled = true;
    allPurposes.SetCurrentConsent();
    EXPECT_EQ(CMP::ConsentList(CMP::TCData.purposes.consents), "2 1,3 1,4 1,5 1,6 1,7 1,8 1,9 1,10 1,");
    EXPECT_EQ(CMP::TCData.purposes.consents.size(), 9u);
}

TEST_F(ConsentScreenTest, LinksOpenPagesAndLearnMore) {
    GDPRView& v = Open();
    Link("Terms", "anything");
    Link("Privacy Policy", "privacy");
    Link("Privacy Policy | Meta", "policy");
    Link("Privacy Policy | Nobody", "policy");
    ASSERT_EQ(engine::Application::openedURLs().size(), 3u);
    EXPECT_EQ(engine::Application::openedURLs()[0], v.termsLink);
    EXPECT_EQ(engine::Application::openedURLs()[1], v.privacyPolicyLink);
    EXPECT_EQ(engine::Application::openedURLs()[2], "https://www.facebook.com/privacy/policy/");

    v.SetStartPage(ConsentPage::kPurposesPage);
    struct Case {
        const char* id;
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
    CMP::ChangeLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Pellaro", true);
    LearnMorePageController& learnMore = *v.learnMorePage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Link("Learn more", c.id);
        StepSeconds(0.5);
        EXPECT_EQ(shownPages(), std::vector<int>{ConsentPage::kLearnMorePage});
        EXPECT_EQ(learnMore.descriptionText->text(), learnMore.*c.text);
        ToogleController& s = *learnMore.toogleController;
        EXPECT_EQ(s.toogleType, c.type);
        EXPECT_EQ(s.gameObject().activeInHierarchy(), c.switchShown);
        if (c.type == ToogleType::MeasureAdvertisingPerfomance) {
            EXPECT_TRUE(s.isEnabled);
        }
        if (c.type == ToogleType::StoreAndAccessInformation) {
            EXPECT_FALSE(s.isEnabled) << "no such interest: always off";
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
    CMP::ChangeLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Pellaro", true);
    GDPRView& v = Open();
    v.SetStartPage(ConsentPage::kPurposesPage);
    Link("Learn more", "LM_MeasureAdvertising");
    StepSeconds(0.5);
    ToogleController& s = *v.learnMorePage->toogleController;
    ASSERT_TRUE(s.isEnabled);
    v.learnMorePage->backButton->Press();
    StepSeconds(0.1);
    Link("Learn more", "LM_MeasureContent");
    StepSeconds(0.5);
    EXPECT_EQ(shownPages(), std::vector<int>{ConsentPage::kLearnMorePage});
    EXPECT_EQ(s.toogleType, ToogleType::MeasureContentPerfomance);
    EXPECT_FALSE(s.isEnabled) << "measuring content was never allowed";
    EXPECT_EQ(s.toogleToMove->anchoredPosition().x, ToogleController::kOffX);
}

TEST_F(ConsentScreenTest, TheSettingsScreenHandsTheEmailToItsListenersAndNeverToTheLog) {
    auto& cmpObject = Create("CMP");
    cmpObject.AddComponent<CMP>();
    StepFrames(1);
    auto* settings = engine::Instantiate<PrivacySettingsView>(engine::Templates::Find(vellmark::content::kPrivacySettingsViewTemplate));
    ASSERT_NE(settings, nullptr);
    StepFrames(1);
    const std::string email = "jane.roe@example.org";
    for (bool listening : {false, true}) {
        SCOPED_TRACE(listening ? "a listener" : "no listener");
        std::vector<std::string> received;
        CMP::OnUserEmailReceivedEventHandler.Clear();
        if (listening)
            CMP::OnUserEmailReceivedEventHandler.Add(engine::EventKey(&received), [&](const std::string& e) { received.push_back(e); });
        settings->accessToDataButton->Press();
        EXPECT_TRUE(settings->accessDataHelpBox->activeSelf());
        settings->emailInputField->SetText(email);
        settings->emailInputField->DeactivateInputField();
        settings->sendEmailButton->Press();
        EXPECT_FALSE(settings->accessDataHelpBox->activeSelf());
        EXPECT_EQ(received, listening ? std::vector<std::string>{email} : std::vector<std::string>{});
        for (const auto& e : log().entries()) EXPECT_EQ(e.message.find("jane.roe"), std::string::npos) << e.message;
    }
    settings->preferencesButton->Press();
    StepFrames(1);
    int screens = 0;
    world().ForEachGameObject([&](engine::GameObject& go) {
        if (auto* v = go.GetComponent<GDPRView>()) {
            ++screens;
            view_ = v;
        }
    });
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(shownPages(), std::vector<int>{ConsentPage::kPurposesPage});
    settings->closeButton->Press();
    StepFrames(1);
    EXPECT_NE(view(), nullptr) << "the consent screen stays";
}

}  // namespace
}  // namespace Pellaro::CMP

namespace Pellaro::CMP {
namespace {

// Taps where the player sees things: the template's layout must let each tap reach its link,
// switch or button.
TEST_F(ConsentScreenTest, TapsOnALinkTheSwitchesAndTheConfirmButtonStoreWhatWasTapped) {
    engine::Screen::SetResolution(1080, 1920);
    GDPRView& v = Open();
    v.SetStartPage(ConsentPage::kPersonalizePage);
    StepFrames(1);
    auto& input = world().Service<engine::InputSystem>().UseSource<engine::ScriptedInputSource>();
    auto tapAt = [&](engine::Vector2 at) {
        input.Now().Press(at).Hold(1).Release();
        StepFrames(3);
    };
    auto tap = [&](engine::RectTransform& target) {
        std::array<engine::Vector3, 4> corners;
        target.GetWorldCorners(corners);
        tapAt({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    };
    // The link "our partners" in the text of page 2, on its first letter.
    engine::Text& body = *page(ConsentPage::kPersonalizePage).Find("Body")->gameObject().GetComponent<engine::Text>();
    int partners = -1;
    for (int i = 0; i < body.linkCount(); ++i)
        if (body.link(i).id == "ourPartners") partners = i;
    ASSERT_GE(partners, 0);
    const engine::Vector2 cell = body.layout().CharacterRect(body.link(partners).firstCharacter).center();
    const engine::Vector3 onScreen = body.transform().TransformPoint({cell.x, cell.y, 0});
    tapAt({onScreen.x, onScreen.y});
    StepSeconds(0.5);
    ASSERT_EQ(shownPages(), std::vector<int>{ConsentPage::kPartnersPage});
    tap(*engine::RectTransform::Of(SwitchIn("Partners/Unity").gameObject()));
    tap(*engine::RectTransform::Of(SwitchIn("Partners/Verve").gameObject()));
    tap(*engine::RectTransform::Of(SwitchIn("Partners/Verve").gameObject()));
    tap(*engine::RectTransform::Of(SwitchIn("Partners/Adjust").gameObject()));
    EXPECT_TRUE(SwitchIn("Partners/Unity").isEnabled);
    tap(*engine::RectTransform::Of(v.confirmChoisesPartnersPageButton->gameObject()));
    EXPECT_EQ(view(), nullptr);
    const TCData stored = Stored();
    EXPECT_TRUE(stored.IsAlreadyAsked);
    for (const auto& [id, on] : stored.vendors.consents)
        EXPECT_EQ(on, id == ConsentIDs::Unity || id == ConsentIDs::Adjust) << "vendor " << id;
}

}  // namespace
}  // namespace Pellaro::CMP
