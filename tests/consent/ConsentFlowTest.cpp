// The region check and the consent manager's launch decision, over a scripted HTTPS
// transport, the real key-value store and the consent file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "consent/manager/CMP.h"
#include "consent/record/ConsentIDs.h"
#include "consent/region/RegionIdentifier.h"
#include "consent/store/SavingSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/platform/RegionInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/ads/AdvertisementManager.h"
#include "sdk/facade/TarskSDK.h"
#include "sdk/settings/TarskSDKSettings.h"
#include "sdk/startup/SDKStarter.h"
#include "services/ThirdPartySdks.h"
#include "support/FreshPrefs.h"
#include "support/WorldFixture.h"

namespace Pellaro::CMP {
namespace {

using Pellaro::TarskSDK::Internal::TarskSDKSettings;

// Redirects the process-wide state that the consent code reads: data path, HTTP transport, device
// region, settings and the statics of CMP. Statics outlive a world, so a test that plays a second
// launch must call CMP::ResetStatics() besides ResetWorld().
class ConsentFlowTest : public engine::testing::WorldFixture {
protected:
    ConsentFlowTest() {
        previousData_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(prefs_.folder().string());
        transport_ = std::make_shared<engine::FakeHttpTransport>();
        engine::WebRequest::SetDefaultTransport(transport_);
        // CH is outside the consent countries, so a lookup that falls back to the device region
        // leads to no screen.
        engine::RegionInfo::SetCurrentRegion(std::string("CH"));
        CMP::ResetStatics();
        UseToken("consent-token");
        // An empty view is enough, since screens() finds it by object name.
        engine::Templates::Register<engine::Transform>("GDPRView", [](engine::GameObject&) {});
    }
    // This body runs before the members are destroyed, so the data path is restored while prefs_
    // still exists.
    ~ConsentFlowTest() override {
        CMP::ResetStatics();
        engine::WebRequest::SetDefaultTransport(nullptr);
        engine::RegionInfo::ResetCurrentRegion();
        engine::Application::SetPersistentDataPath(previousData_);
    }
    // The factory holds its own copy of the settings and makes a new object from it at each call.
    // Call this before Launch() for the manager to start with the token.
    void UseToken(std::string token) {
        TarskSDKSettings s;
        s.adjustConsentToken = std::move(token);
        engine::Resources::Register<TarskSDKSettings>(
            TarskSDKSettings::SETTING_RESOURCES_PATH,
            std::function<std::unique_ptr<TarskSDKSettings>()>([s] { return std::make_unique<TarskSDKSettings>(s); }));
    }
    // The start scene's consent objects; the starter disabled as authored.
    void Launch(std::string host = "https://country.test") {
        auto& starterObject = Create("SDKStarter");
        starterObject.SetActive(false);
        starter_ = &starterObject.AddComponent<TarskSDK::SDKStarter>();
        starter_->SetEnabled(false);
        auto& cmpObject = Create("CMP");
        // The object stays inactive until the host, the time limit and both references are set;
        // the activation at the end starts the consent flow with everything wired.
        cmpObject.SetActive(false);
        auto& region = cmpObject.AddComponent<RegionIdentifier>();
        region.host = std::move(host);
        // Short enough for a test to outlast: the table test steps 2.5 seconds to pass it.
        region.timeoutSeconds = 2;
        auto& cmp = cmpObject.AddComponent<CMP>();
        cmp.SDKStarter = starter_;
        cmp.regionIdentifier = &region;
        auto& listener = Create("CMPListener");
        listener.AddComponent<CMPListener>();
        cmpObject.SetActive(true);
    }
    // The Ref is tested first, so this is also false before Launch() and once the starter is gone.
    bool starterEnabled() const { return starter_ && starter_->enabled(); }
    int screens() {
        int n = 0;
        world().ForEachGameObject([&](engine::GameObject& go) { n += go.name() == "GDPRView"; });
        return n;
    }

    engine::testing::FreshPrefs prefs_;
    std::string previousData_;
    std::shared_ptr<engine::FakeHttpTransport> transport_;
    engine::Ref<TarskSDK::SDKStarter> starter_;
};

// Each row scripts one lookup answer and names the screen and warning it must lead to. Only a
// successful, exact "DE" opens the screen. The 500 row carries "DE" as well, to show that the body
// of a failed answer is ignored, and the "DE\n" row shows that the text is not trimmed.
TEST_F(ConsentFlowTest, CountryAnswersDecideTheScreen) {
    struct Case {
        const char* name;
        std::function<void(engine::FakeHttpTransport&)> answer;
        bool screen;
        const char* warning;
    } cases[] = {
        {"DE", [](auto& t) { t.Answer(200, "DE"); }, true, "Fetched IP's country"},
        {"US", [](auto& t) { t.Answer(200, "US"); }, false, "Fetched IP's country"},
        {"no such code: device region CH", [](auto& t) { t.Answer(200, "XX"); }, false, "Couldn't fetch the country IP, using system region"},
        {"trailing newline is not a code", [](auto& t) { t.Answer(200, "DE\n"); }, false, "names no region"},
        {"empty answer", [](auto& t) { t.Answer(200, ""); }, false, "Couldn't fetch the country IP, using system region"},
        {"server error", [](auto& t) { t.Answer(500, "DE"); }, false, "Couldn't fetch the country IP, using system region"},
        {"never answers: time-out", [](auto& t) { t.Hang(); }, false, "did not answer in time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        CMP::ResetStatics();
        // A new transport per row starts with no recorded requests, so the check for exactly one
        // request covers this row alone.
        transport_ = std::make_shared<engine::FakeHttpTransport>();
        engine::WebRequest::SetDefaultTransport(transport_);
        // The answer is scripted before Launch(), because the lookup belongs to the launch.
        c.answer(*transport_);
        // Without this, a warning left by an earlier row could satisfy the check below; three rows
        // expect the same text.
        log().Clear();
        Launch();
        StepSeconds(2.5);
        EXPECT_EQ(screens(), c.screen ? 1 : 0);
        // The starter is the reverse of the screen: while the question is open it must stay
        // disabled.
        EXPECT_EQ(starterEnabled(), !c.screen);
        EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, c.warning));
        ASSERT_EQ(transport_->requests().size(), 1u);
        EXPECT_EQ(transport_->requests()[0].url, "https://country.test/country/");
        // This matters for the "DE\n" row, whose answer must not put a raw line break into the
        // log. Every entry is checked, not just the expected warning.
        for (const auto& e : log().entries()) EXPECT_EQ(e.message.find('\n'), std::string::npos) << "escaped";
    }
}

TEST_F(ConsentFlowTest, TheTwentyEightCountriesAndNoOthers) {
    int asked = 0;
    for (const char* code : {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
                             "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"}) {
        RegionIdentifier::region = engine::RegionInfo(code);
        // Each true adds one, so a single country missing from the check would give 27 below.
        asked += CheckGDPRCountry::CheckCountryForGDPR();
    }
    EXPECT_EQ(asked, 28);
    for (const char* code : {"CH", "NO", "US", "IS"}) {
        RegionIdentifier::region = engine::RegionInfo(code);
        EXPECT_FALSE(CheckGDPRCountry::CheckCountryForGDPR()) << code;
    }
    // After a reset the region is US, so the check is false before any lookup has answered.
    RegionIdentifier::ResetStatics();
    EXPECT_FALSE(CheckGDPRCountry::CheckCountryForGDPR());
    EXPECT_EQ(RegionIdentifier::region->name(), "US");
}

TEST_F(ConsentFlowTest, WithoutATokenTheStarterGoesAtOnceAndTheRecordStaysFresh) {
    UseToken("");
    // The record in memory says not asked while the file written next says asked, so the flag
    // shows later whether the file was read.
    CMP::TCData.IsAlreadyAsked = false;
    ASSERT_TRUE(SavingSystem<TCData>::SaveJsonData([] {
        TCData asked;
        asked.IsAlreadyAsked = true;
        return asked;
    }()));
    transport_->Answer(200, "DE");
    Launch();
    // Checked before any frame is stepped: with no token, Launch() itself must release the
    // starter.
    EXPECT_TRUE(starterEnabled()) << "released when the manager is created";
    StepFrames(3);
    EXPECT_FALSE(CMP::TCData.IsAlreadyAsked) << "the file was not read";
    EXPECT_EQ(screens(), 1) << "so the screen still opens in one of the 28";
}

TEST_F(ConsentFlowTest, CompletionNotifiesSendsTheRecordMarksItAskedAndTheNextLaunchSkipsEverything) {
    auto& attribution = services::ThirdPartySdks::Current().attributionStandIn();
    attribution.Start({"app", services::AttributionEnvironment::Sandbox});
    transport_->Answer(200, "DE");
    Launch();
    StepFrames(4);
    ASSERT_EQ(screens(), 1);
    EXPECT_FALSE(starterEnabled());
    // Starts as true so that a handler that is never called fails the test too.
    bool askedWhenTold = true;
    // The handler copies the flag at the moment of notification. It must be false then and true
    // after the next launch, so listeners are told before the record is marked as asked.
    CMP::eventHandler.Add(engine::EventKey(&askedWhenTold), [&](int, const TCData& r, bool) {
        if (r.eventStatus == "useractioncomplete") askedWhenTold = r.IsAlreadyAsked;
    });
    CMP::ChangeConsentStatus(CMP::TCData.vendors.consents, ConsentIDs::Applovin, true);
    CMP::CMP_Completed();
    EXPECT_FALSE(askedWhenTold);
    EXPECT_TRUE(starterEnabled());
    ASSERT_EQ(attribution.sentEvents().size(), 1u);
    EXPECT_EQ(attribution.sentEvents()[0].callbackParameters.at(0).first, "consent");
    const std::string sent = attribution.sentEvents()[0].callbackParameters.at(0).second;
    EXPECT_EQ(sent.find('\n'), std::string::npos) << "compact";
    EXPECT_NE(sent.find("\"eventStatus\":\"useractioncomplete\""), std::string::npos);
    EXPECT_TRUE(CMP::MediationConsent());
    // The stored text is a list of "id flag" pairs split by commas, and 1301, the vendor switched
    // on above, is the one shown with 1. The first 26 characters cover four whole pairs and end
    // inside the fifth, after "79".
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedVendorConsents").substr(0, 26), "597 0,755 0,1301 1,89 0,79");

    // The next launch: no lookup, no screen, the starter at the first frame.
    ResetWorld();
    // Drops the record held in memory while the data folder stays, so the asked flag below can
    // only come from what the first launch stored.
    CMP::ResetStatics();
    // No answer is scripted here, since this launch must make no request at all.
    transport_ = std::make_shared<engine::FakeHttpTransport>();
    engine::WebRequest::SetDefaultTransport(transport_);
    Launch();
    StepFrames(2);
    EXPECT_TRUE(starterEnabled());
    EXPECT_EQ(screens(), 0);
    EXPECT_TRUE(transport_->requests().empty());
    // The record was completed as "useractioncomplete"; the different status shows it was loaded
    // at launch instead.
    EXPECT_EQ(CMP::TCData.eventStatus, "tcloaded");
    EXPECT_TRUE(CMP::TCData.IsAlreadyAsked);
}

TEST_F(ConsentFlowTest, AWithdrawnConsentIsNotLeftPublished) {
    transport_->Answer(200, "FR");
    Launch();
    StepFrames(4);
    CMP::ChangeConsentStatus(CMP::TCData.purposes.consents, 2, true);
    // Publishes purpose 2 as granted first. Without this step the final check would pass even if
    // completion failed to overwrite an older value.
    CMP::UpdateConsents();  // a switch shown with the consent on
    CMP::ChangeConsentStatus(CMP::TCData.purposes.consents, 2, false);
    CMP::CMP_Completed();
    // A stale value would read "2 1," here.
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedPurposeConsents").substr(0, 4), "2 0,");
}

// Goes through three launches: lookup pending, a country that needs no consent, and one that does
// but has no answer yet. Only the middle one may report consent.
TEST_F(ConsentFlowTest, MediationIsToldNoConsentWhileItIsUnknownInOneOfTheCountries) {
    transport_->Hang();
    Launch();
    StepFrames(2);
    EXPECT_FALSE(CMP::MediationConsent()) << "country not known yet";
    ResetWorld();
    CMP::ResetStatics();
    transport_ = std::make_shared<engine::FakeHttpTransport>();
    engine::WebRequest::SetDefaultTransport(transport_);
    transport_->Answer(200, "US");
    Launch();
    StepFrames(3);
    EXPECT_TRUE(CMP::MediationConsent()) << "no consent needed";
    // Only the statics are reset this time; the world and the transport carry on, and the
    // transport is given a new answer for the second lookup.
    CMP::ResetStatics();
    transport_->Answer(200, "DE");
    Launch();
    StepFrames(3);
    EXPECT_FALSE(CMP::MediationConsent()) << "one of the 28, not answered";
}

}  // namespace
}  // namespace Pellaro::CMP
