// The start scene as a player's launch runs it: the intro while the game scene loads, the
// SDK's root object starting every service, then the game scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "support/FreshPrefs.h"
#include "content/GameScene.h"
#include "content/StartScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "sdk/startup/PlaytimeCalculator.h"
#include "sdk/startup/SDKStarter.h"

namespace sdktest {
namespace {

// Plays a launch from the start scene into the game scene and checks the result in the journal,
// the log and the statics. The starter holds the game scene's load while the intro shows, then
// switches on the SDK's root object, which starts the services and moves on into the game scene.
// The scenes and settings have to be registered before Launch(), and everything after it happens
// as frames step. The second test sends marked keys through the same launch and every kind of ad
// flow.
class StartUpTest : public SdkFixture {
protected:
    StartUpTest() {
        vellmark::content::RegisterStartScene();
        vellmark::content::RegisterGameScene();
    }
    void Launch() { engine::SceneManager::LoadScene(vellmark::content::kStartSceneIndex); }
    // Empty preferences for each test; otherwise a session number stored earlier would be counted
    // on and the first launch would not be session 1.
    engine::testing::FreshPrefs prefs_;
};

TEST_F(StartUpTest, IntroCoversTheHeldLoadThenTheRootSurvivesIntoTheGameScene) {
    Launch();
    StepFrames(2);
    auto* starter = world().FindObjectOfType<Pellaro::TarskSDK::SDKStarter>();
    ASSERT_NE(starter, nullptr);
    ASSERT_TRUE(starter->asyncOperation());
    EXPECT_FALSE(starter->asyncOperation()->allowSceneActivation());
    EXPECT_TRUE(starter->intro->activeSelf());
    EXPECT_FALSE(starter->tarskSDK->activeSelf());
    EXPECT_EQ(engine::Time::targetFrameRate(), 120);
    // Taken while the starter still exists, because the starter goes with its scene. The Ref can
    // also be asked later whether the object is still alive, which a plain pointer cannot.
    engine::Ref<engine::GameObject> root = starter->tarskSDK;
    // 3.9 s and then 0.2 s more bracket the hold of about four seconds: still the start scene
    // before, the root switched on after.
    StepSeconds(3.9);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Start");
    EXPECT_FALSE(root->activeSelf());
    StepSeconds(0.2);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->activeSelf());
    StepFrames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
    EXPECT_TRUE(root) << "the SDK's root object lives on in the game scene";
    EXPECT_EQ(world().FindObjectOfType<Pellaro::TarskSDK::SDKStarter>(), nullptr);

    StepFrames(10);
    auto& journal = sdks().journal();
    // Mediation: consent flag, a 64-digit id, then the three formats, bids first.
    EXPECT_EQ(journal.Of("mediation", "SetHasUserConsent").at(0).args.at(0), "true");
    EXPECT_EQ(journal.Of("mediation", "SetUserId").at(0).args.at(0).size(), 64u);
    const int init = journal.IndexOf("mediation", "InitializeSdk");
    const int bidI = journal.IndexOf("bidding", "RequestInterstitial");
    const int bidR = journal.IndexOf("bidding", "RequestVideo");
    const int bidB = journal.IndexOf("bidding", "RequestBanner");
    const int loadI = journal.IndexOf("mediation", "LoadInterstitial");
    const int loadR = journal.IndexOf("mediation", "LoadRewardedAd");
    const int banner = journal.IndexOf("mediation", "CreateBanner");
    // Each position has to be above the one before it, starting from at least 0, so this line and
    // the next also fail if one of the calls is absent.
    ASSERT_TRUE(init >= 0 && bidI > init && bidR > bidI && bidB > bidR);
    EXPECT_TRUE(loadI > bidB && loadR > loadI && banner > loadR);
    EXPECT_TRUE(journal.Contains("analytics", "FetchAsync"));
    EXPECT_TRUE(journal.Contains("analytics", "ActivateAsync"));
    EXPECT_TRUE(journal.Contains("attribution", "Start"));
    EXPECT_TRUE(journal.Contains("social", "ActivateApp"));
    EXPECT_TRUE(journal.Contains("gameanalytics", "Initialize"));
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("sessionNumber"), 1.0f);
    EXPECT_TRUE(log().Contains("sessionNumber 1"));
    EXPECT_EQ(RemoteConfigValues::cooldown_between_INTs, 40) << "the shipped server values arrived";

    const float played = TarskSDK::currentPlayTime;
    EXPECT_GT(played, 0.1f);
    // The play time has to grow by the same six seconds, give or take 0.05. The wait also brings
    // the A/B report due.
    StepSeconds(6.0);
    EXPECT_NEAR(TarskSDK::currentPlayTime - played, 6.0f, 0.05f);
    const auto events = sdks().analyticsStandIn().loggedEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "Tarsk_SDK_version_1.3.2"), events.end())
        << "the A/B report 6 s after the values";
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

TEST_F(StartUpTest, NoKeyTokenOrIdOfTheSettingsEverReachesTheLog) {
    vellmark::content::RegisterStartScene();
    TarskSDKSettings s = AllOnSettings();
    s.Amazon = true;
    s.isCloudMessagingEnabled = true;
    int n = 0;
    // All secrets share one marker, so a single search of the log finds any of them. The closing
    // "x" keeps them distinct: SECRET1x is not contained in SECRET12x, as SECRET1 would be.
    auto secret = [&n] { return "SECRET" + std::to_string(++n) + "x"; };
    for (std::string* field :
         {&s.facebookAppId, &s.facebookClientId, &s.gameAnalyticsIosGameKey, &s.gameAnalyticsIosSecretKey,
          &s.gameAnalyticsAndroidGameKey, &s.gameAnalyticsAndroidSecretKey, &s.adjustToken,
          &s.adjustLevelDataCompleteEventToken, &s.adjustLevelDataStartEventToken, &s.adjustConsentToken,
          &s.adjustTestEventToken, &s.maxSDKKey, &s.applovinInterstitialAndroidAdUnit,
          &s.applovinRewardedVideoAndroidAdUnit, &s.applovinBannerAndroidAdUnit, &s.adMobAndroidAppKey,
          &s.amazonAndroidAppId, &s.AmazonAndroidRewardedVideoSlotID, &s.AmazonAndroidInterstitialSlotID,
          &s.AmazonAndroidBannerSlotID})
        *field = secret();
    // Comes after the scenes are registered and before the launch, so the next load of the asset
    // gives this record.
    UseSettings(s);
    // Moves the test away from its defaults, so that the A/B report can go out with the test event
    // token.
    sdks().analyticsStandIn().SetServerValues({{"test_name", "t"}, {"test_id", "i"}, {"test_parameter", "p"}});
    Launch();
    // Past the four-second hold, so the services are running before the ads are asked for.
    StepSeconds(5);
    // Every ad flow once: loads, failures with retries, shows, rewards, revenue, banner.
    auto& m = sdks().mediationStandIn();
    using Pellaro::TarskSDK::Internal::Advertisement::AdvertisementManager;
    // Hits the next interstitial load. The rewarded ad below fails later, at display, so both
    // failure paths get to write their log lines.
    m.FailNextLoad(services::AdFormat::Interstitial);
    AdvertisementManager::ShowInterstitial(nullptr, nullptr, nullptr);
    AdvertisementManager::ShowRewardedAd(nullptr, nullptr, nullptr, nullptr, "revive");
    AdvertisementManager::ShowBanner();
    StepSeconds(3);
    m.FailNextDisplay(services::AdFormat::Rewarded);
    AdvertisementManager::ShowRewardedAd(nullptr, nullptr, nullptr, nullptr, "again");
    // Not a settings field, but it carries the same marker, so the final search covers push tokens
    // too.
    sdks().analyticsStandIn().DeliverToken("SECRET-push-token");
    TarskSDK::SendLevelDataStartEvent("1");
    TarskSDK::SendLevelDataCompleteEvent(LevelStatus::complete, std::string("1"), LevelResult::win, false);
    TarskSDK::SendConsentEventToAdjust(std::string("{}"));
    StepSeconds(8);
    // Without these checks a clean log could simply mean that the keys were never used.
    EXPECT_TRUE(sdks().journal().AnyArgumentContains(s.maxSDKKey)) << "the keys did reach the SDKs";
    EXPECT_TRUE(sdks().journal().AnyArgumentContains(s.adjustToken));
    EXPECT_TRUE(sdks().journal().AnyArgumentContains(s.AmazonAndroidBannerSlotID));
    // The loop below would pass on an empty log without having looked at anything.
    ASSERT_FALSE(log().entries().empty());
    for (const auto& e : log().entries()) EXPECT_EQ(e.message.find("SECRET"), std::string::npos) << e.message;
}

}  // namespace
}  // namespace sdktest
