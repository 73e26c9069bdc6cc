// The mediation wrapper and its base: start-up order, the interstitial gate, load retries,
// header bidding, the banner and the show flows, seen through the stand-in's journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"

namespace sdktest {
namespace {

using Pellaro::TarskSDK::Internal::Advertisement::AdvertisementManager;
using Pellaro::TarskSDK::Internal::Applovin::ApplovinManager;
using services::AdFormat;

class AdManagerTest : public SdkFixture {
protected:
    // Settings and bid behaviour meant for start-up must be in place before this call. With the
    // default 3 frames the first loads are also answered; with 1 they are asked for but still
    // open.
    ApplovinManager& StartWrapper(int frames = 3) {
        auto& go = Create("TarskSDK");
        auto& wrapper = go.AddComponent<ApplovinManager>();
        StepFrames(frames);
        return wrapper;
    }
    std::vector<std::string> Calls(const char* service) {
        std::vector<std::string> out;
        for (const auto& c : sdks().journal().Of(service)) out.push_back(c.ToString());
        return out;
    }
    int Events(const std::string& name) {
        int n = 0;
        for (const auto& e : sdks().analyticsStandIn().loggedEvents()) n += e == name;
        return n;
    }
};

TEST_F(AdManagerTest, FirstFrameHandsOverFlagsIdAndKeyThenLoadsTheThreeFormatsInOrder) {
    StartWrapper();
    const auto calls = Calls("mediation");
    // An assertion, because the checks below index up to 8. More calls may follow.
    ASSERT_GE(calls.size(), 9u);
    EXPECT_EQ(calls[0], "mediation.SetHasUserConsent(true)");
    EXPECT_EQ(calls[1], "mediation.SetIsAgeRestrictedUser(false)");
    EXPECT_EQ(calls[2], "mediation.SetDoNotSell(true)");
    // calls[3] is the user id, which differs each time and so is checked by form: 64 characters,
    // none outside 0 to 9.
    const auto userId = sdks().journal().Of("mediation", "SetUserId").at(0).args.at(0);
    EXPECT_EQ(userId.size(), 64u);
    EXPECT_EQ(userId.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(calls[4], "mediation.SetSdkKey(sdk-key)");
    EXPECT_EQ(calls[5], "mediation.InitializeSdk()");
    EXPECT_EQ(calls[6], "mediation.LoadInterstitial(inter-unit)");
    EXPECT_EQ(calls[7], "mediation.LoadRewardedAd(rv-unit)");
    EXPECT_EQ(calls[8], "mediation.CreateBanner(banner-unit, BottomCenter)");
    EXPECT_TRUE(log().Contains("MAX SDK Initialized"));
    EXPECT_TRUE(AdvertisementManager::IsInterstitialdAdReady());
    EXPECT_TRUE(AdvertisementManager::IsRewardedAdReady());
}

TEST_F(AdManagerTest, UserIdsAreSixtyFourDigitsAndDifferEachTime) {
    const std::string a = AdvertisementManager::GenerateUserID();
    const std::string b = AdvertisementManager::GenerateUserID();
    EXPECT_EQ(a.size(), 64u);
    EXPECT_EQ(a.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_NE(a, b);
}

TEST_F(AdManagerTest, LoadFailuresRetryByNameAfterDoublingDelaysCountedPerFormat) {
    // One frame leaves the first loads unanswered, so the failures queued next still hit them.
    auto& wrapper = StartWrapper(1);
    auto& m = sdks().mediationStandIn();
    for (int i = 0; i < 7; ++i) m.FailNextLoad(AdFormat::Interstitial);
    m.FailNextLoad(AdFormat::Rewarded);
    // Game time of every interstitial load, frame by frame.
    std::vector<double> loads;
    int seen = 0;
    // The delays add up to 190 s and each retry costs a frame more, so 200 s of 1/64 s frames is
    // enough, and the loop still ends if a retry never comes.
    for (int frame = 0; frame < 64 * 200 && loads.size() < 8; ++frame) {
        const int count = sdks().journal().Count("mediation", "LoadInterstitial");
        // The count only grows, so a rise marks a new load. The first pass records the one made
        // during start-up.
        if (count > seen) loads.push_back(world().clock().time());
        seen = count;
        StepFrames(1);
    }
    ASSERT_EQ(loads.size(), 8u);
    // Seven failures in a row wait 2, 4, 8, 16, 32, 64, 64 s; each failure is told a frame
    // after its load.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    // The middle of the range is the delay plus one frame, with a frame of play either way: the
    // first gap may be about 2 to 2.031 s.
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(loads[i + 1] - loads[i], expected[i] + 1.0 / 64, 1.0 / 64 + 1e-6) << "retry " << i + 1;
    StepFrames(2);
    EXPECT_EQ(wrapper.interstitialRetries(), 0) << "the eighth load succeeded";
    EXPECT_EQ(wrapper.rewardedRetries(), 0) << "rewarded failures are counted apart; its retry succeeded";
    EXPECT_EQ(sdks().journal().Count("mediation", "LoadRewardedAd"), 2);
    EXPECT_TRUE(log().Contains("Load failed: NoFill\nRetrying in 64s..."));
    EXPECT_TRUE(log().Contains("Interstitial failed to load with error code: NoFill"));
}

TEST_F(AdManagerTest, ASuccessResetsTheBackOff) {
    auto& wrapper = StartWrapper(1);
    auto& m = sdks().mediationStandIn();
    // These two meet the first load and its first retry; the second retry finds none left and
    // succeeds.
    m.FailNextLoad(AdFormat::Interstitial);
    m.FailNextLoad(AdFormat::Interstitial);
    StepFrames(2);
    StepSeconds(2.1);  // retry 1 fails: next waits 4
    StepSeconds(4.1);  // retry 2 succeeds
    EXPECT_EQ(wrapper.interstitialRetries(), 0);
    m.FailNextLoad(AdFormat::Interstitial);
    m.ShowInterstitial("inter-unit");  // used up; a reload follows the close
    StepSeconds(1.0);
    EXPECT_TRUE(log().Contains("Retrying in 2s..."));
}

TEST_F(AdManagerTest, HeaderBiddingCarriesOnlyTheFirstLoadsAndANeverAnsweringBidTimesOut) {
    auto settings = AllOnSettings();
    settings.Amazon = true;
    settings.amazonBidTimeoutSeconds = 2;
    UseSettings(settings);
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    engine::Application::SetTablet(true);
    // Must come before the wrapper starts, since the interstitial is the first to ask for a bid.
    sdks().headerBiddingStandIn().NeverAnswerNextBid();  // the interstitial's bid
    auto& wrapper = StartWrapper(4);
    // Compares the whole list, so an extra or reordered bidding call fails too.
    EXPECT_EQ(Calls("bidding"), (std::vector<std::string>{"bidding.Initialize(bid-app)", "bidding.SetMediationNetwork(MAX)",
                                                          "bidding.RequestInterstitial(bid-inter)",
                                                          "bidding.RequestVideo(320, 480, bid-rv)",
                                                          "bidding.RequestBanner(728, 90, bid-banner)"}));
    EXPECT_FALSE(sdks().journal().Contains("mediation", "LoadInterstitial")) << "still waiting for the bid";
    // Each format waits for its own bid: the rewarded ad and the banner go ahead while the
    // interstitial is held. The bid's answer travels as a local extra on the ad unit.
    EXPECT_EQ(sdks().mediationStandIn().localExtra("rv-unit", "amazon_ad_response"), "bid-bid-rv-2");
    EXPECT_TRUE(sdks().journal().Contains("mediation", "LoadRewardedAd"));
    EXPECT_TRUE(sdks().journal().Contains("mediation", "CreateBanner"));
    StepSeconds(2.1);
    EXPECT_EQ(sdks().journal().Count("mediation", "LoadInterstitial"), 1) << "the time-out loads without the bid";
    EXPECT_FALSE(wrapper.IsInterstitialsFirstLoad());
    // A reload after a close goes plainly.
    sdks().mediationStandIn().SetAutoClose(true, 2);
    AdvertisementManager::ShowRewardedAd(nullptr, nullptr, nullptr, nullptr, "x");
    StepFrames(5);
    // Still 1 while the loads go to 2: the reload asks for no new bid.
    EXPECT_EQ(sdks().journal().Count("bidding", "RequestVideo"), 1);
    EXPECT_EQ(sdks().journal().Count("mediation", "LoadRewardedAd"), 2);
    // Platform and tablet flag are static, so they are put back here. The checks above are
    // EXPECTs, which do not return early, so a failed one still gets this far.
    engine::Application::SetTablet(false);
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
}

TEST_F(AdManagerTest, BannerCases) {
    struct Case {
        const char* name;
        std::string unit;
        bool amazon;
        std::vector<std::string> calls;
    } cases[] = {
        {"plain", "banner-unit", false,
         {"mediation.CreateBanner(banner-unit, BottomCenter)", "mediation.SetBannerBackgroundColor(banner-unit, 0 0 0 1)"}},
        {"bid first: colour before the banner", "banner-unit", true,
         {"mediation.SetBannerBackgroundColor(banner-unit, 0 0 0 1)", "mediation.SetBannerLocalExtraParameter(banner-unit, amazon_ad_response, bid-bid-banner-3)",
          "mediation.CreateBanner(banner-unit, BottomCenter)", "mediation.SetBannerPlacement(banner-unit, MY_BANNER_PLACEMENT)"}},
        {"no unit", "", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The facade's static state is not tied to the world, so each case resets both and applies
        // its settings again before starting the wrapper.
        ResetWorld();
        ResetSdkStatics();
        auto settings = AllOnSettings();
        settings.applovinBannerAndroidAdUnit = c.unit;
        settings.Amazon = c.amazon;
        UseSettings(settings);
        StartWrapper(4);
        std::vector<std::string> banner;
        for (const auto& call : Calls("mediation"))
            if (call.find("Banner") != std::string::npos) banner.push_back(call);
        EXPECT_EQ(banner, c.calls);
        EXPECT_EQ(sdks().journal().Count("bidding", "RequestBanner"), c.amazon && !c.unit.empty() ? 1 : 0);
    }
}

TEST_F(AdManagerTest, ShowBannerTwiceShowsOnceAndHideBeforeShowDoesNothing) {
    StartWrapper();
    // Hide is passed on only while a banner is shown, and show only while none is, so these three
    // calls reach the SDK as a single ShowBanner.
    AdvertisementManager::HideBanner();
    AdvertisementManager::ShowBanner();
    AdvertisementManager::ShowBanner();
    EXPECT_EQ(sdks().journal().Count("mediation", "ShowBanner"), 1);
    EXPECT_EQ(sdks().journal().Count("mediation", "HideBanner"), 0);
    AdvertisementManager::HideBanner();
    EXPECT_EQ(sdks().journal().Count("mediation", "HideBanner"), 1);
    EXPECT_FALSE(AdvertisementManager::IsBannerActive);
}

TEST_F(AdManagerTest, InterstitialGateOverGraceTimeAndCooldowns) {
    auto settings = AllOnSettings();
    settings.isIntGraceTime = true;
    UseSettings(settings);
    StartWrapper();
    struct Case {
        const char* name;
        double timer;
        float timeScale;
        int frames;  // of 1/64 s
        bool open;
    } cases[] = {
        {"no timer", 0, 1, 1, true},
        {"grace running", 1.0, 1, 32, false},
        {"grace over", 1.0, 1, 66, true},
        {"frozen at time scale 0", 0.1, 0, 64, false},
        {"ten times slower at 0.1", 0.5, 0.1f, 256, false},
        {"negative remote grace", -3.0, 1, 1, true},
    };
    // The cases share one wrapper, so each sets the timer anew and puts the time scale back. The
    // timer runs on scaled time: 32 frames take 0.5 s off 1.0 and leave the gate shut. 64 frames
    // use it up and the gate opens on the next, so 66 leaves one to spare. At scale 0.1, 256
    // frames count as 0.4 s, short of 0.5. A negative timer acts like none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvertisementManager::SetInterstitialTimer(c.timer);
        engine::Time::SetTimeScale(c.timeScale);
        StepFrames(c.frames);
        EXPECT_EQ(AdvertisementManager::IsCanShowInterstital, c.open);
        engine::Time::SetTimeScale(1);
    }
    // 0.01 s left and a 1/64 s frame: closed in that frame, open in the next.
    AdvertisementManager::SetInterstitialTimer(0.01);
    StepFrames(1);
    EXPECT_FALSE(AdvertisementManager::IsCanShowInterstital);
    StepFrames(1);
    EXPECT_TRUE(AdvertisementManager::IsCanShowInterstital);
}

TEST_F(AdManagerTest, GateIsAlwaysOpenWithoutGraceTime) {
    StartWrapper();
    // With the grace setting on, 100 s would keep the gate shut; here the timer has no say.
    AdvertisementManager::SetInterstitialTimer(100);
    StepFrames(2);
    EXPECT_TRUE(AdvertisementManager::IsCanShowInterstital);
}

TEST_F(AdManagerTest, InterstitialRequestDuringCooldownFailsAndIsCounted) {
    auto settings = AllOnSettings();
    settings.isIntGraceTime = true;
    UseSettings(settings);
    StartWrapper();
    // Used when an interstitial closes, so setting it after start-up is early enough.
    RemoteConfigValues::cooldown_between_INTs = 30;
    std::vector<std::string> seen;
    auto& m = sdks().mediationStandIn();
    m.SetAutoClose(true, 3);
    AdvertisementManager::ShowInterstitial([&] { seen.push_back("start"); }, [&] { seen.push_back("finish"); },
                                           [&] { seen.push_back("failed"); });
    // Covers the auto-close set to 3, while the timer re-armed at 30 loses only a few hundredths
    // of a second and stays above 29.
    StepFrames(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(AdvertisementManager::InterstitialTimer > 29, true) << "the close re-arms the cooldown";
    AdvertisementManager::ShowInterstitial([&] { seen.push_back("start"); }, [&] { seen.push_back("finish"); },
                                           [&] { seen.push_back("failed"); });
    // No frame is stepped in between: a closed gate runs the failure callback within the call
    // itself.
    EXPECT_EQ(seen.back(), "failed");
    EXPECT_TRUE(log().Contains("is CanShow Interstital - False"));
    // A request is counted even when the gate turns it away, so two calls stand against one show;
    // the analytics events below split the same way.
    EXPECT_EQ(AdvertisementManager::adsLevelInfoModel.interstitialCalled, 2);
    EXPECT_EQ(AdvertisementManager::adsLevelInfoModel.interstitialsShow, 1);
    EXPECT_EQ(AdvertisementManager::adsLevelInfoModel.interstitialsComplete, 1);
    EXPECT_EQ(Events("interstitialCalled"), 2);
    EXPECT_EQ(Events("interstitialFilled"), 1);
    EXPECT_EQ(Events("interstitialClosed"), 1);
}

TEST_F(AdManagerTest, RewardedFlows) {
    struct Case {
        const char* name;
        bool reward;
        bool displayFails;
        std::vector<std::string> callbacks;
        int granted;
        int complete;
    } cases[] = {
        {"reward", true, false, {"start", "success", "finish"}, 1, 1},
        {"closed without reward", false, false, {"start", "finish"}, 0, 0},
        {"display failure", false, true, {"start", "failed"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        ResetSdkStatics();
        UseSettings(AllOnSettings());
        StartWrapper();
        auto& m = sdks().mediationStandIn();
        // Keeps the ad open so that the test's own Close decides whether a reward comes with it.
        m.SetAutoClose(false);
        if (c.displayFails) m.FailNextDisplay(AdFormat::Rewarded);
        std::vector<std::string> seen;
        AdvertisementManager::ShowRewardedAd([&] { seen.push_back("start"); }, [&] { seen.push_back("finish"); },
                                             [&] { seen.push_back("failed"); }, [&] { seen.push_back("success"); }, "revive");
        StepFrames(2);
        // An ad that failed to display is not open, so there is nothing to close.
        if (!c.displayFails) m.Close("rv-unit", c.reward);
        StepFrames(2);
        EXPECT_EQ(seen, c.callbacks);
        EXPECT_EQ(Events("rewardedVideoRewardGranted"), c.granted);
        // Entry 0 and its counts of 1 rely on the statics having been reset for this case.
        const auto& entry = AdvertisementManager::adsLevelInfoModel.rewardedVideoData.at(0);
        EXPECT_EQ(entry.rewardedVideoName, "revive");
        EXPECT_EQ(entry.rewardedVideoCalled, 1);
        // Expected to be 1 in all three cases, the display failure included; only the completion
        // count follows the reward.
        EXPECT_EQ(entry.rewardedVideoShow, 1);
        EXPECT_EQ(entry.rewardedVideoComplete, c.complete);
        EXPECT_EQ(sdks().journal().Count("mediation", "LoadRewardedAd"), 2) << "reloaded after the close or the failure";
        // A later, unrelated close never runs a failed show's finish callbacks.
        AdvertisementManager::ShowInterstitial(nullptr, nullptr, nullptr);
        StepFrames(2);
        m.Close("inter-unit", false);
        EXPECT_EQ(seen, c.callbacks);
    }
}

TEST_F(AdManagerTest, AFinishCallbackThatStartsAnotherShowKeepsWhatThatShowAdds) {
    StartWrapper();
    auto& m = sdks().mediationStandIn();
    m.SetAutoClose(false);
    std::vector<std::string> seen;
    AdvertisementManager::ShowRewardedAd(nullptr,
                                         [&] {
                                             // The nested show registers its finish callback while
                                             // the first show's callbacks are still being run. If
                                             // the wrapper cleared its callbacks after running
                                             // them, the new one would go too and "second
                                             // finished" would never appear.
                                             seen.push_back("first finished");
                                             AdvertisementManager::ShowInterstitial(
                                                 nullptr, [&] { seen.push_back("second finished"); }, nullptr);
                                         },
                                         nullptr, nullptr, "chain");
    StepFrames(2);
    m.Close("rv-unit", true);
    StepFrames(2);
    m.Close("inter-unit", false);
    EXPECT_EQ(seen, (std::vector<std::string>{"first finished", "second finished"}));
}

TEST_F(AdManagerTest, OneRevenueRecordPerImpressionAndStartRecordsDescribeTheFormatShown) {
    auto& m = sdks().mediationStandIn();
    m.SetRevenue(0.25);
    m.SetAutoClose(true, 3);
    StartWrapper();
    AdvertisementManager::ShowRewardedAd(nullptr, nullptr, nullptr, nullptr, "r");
    StepFrames(5);
    const auto& records = sdks().attributionStandIn().sentRevenue();
    ASSERT_EQ(records.size(), 3u);  // start, revenue paid, close
    int withRevenue = 0;
    for (const auto& r : records) {
        EXPECT_EQ(r.source, "applovin_max_sdk");
        EXPECT_EQ(r.currency, "USD");
        EXPECT_EQ(r.adUnit, "rv-unit") << "the start record describes the rewarded ad, not the last loaded of either";
        // The revenue is optional: only the paid record has it, with no parameters, while the
        // start and close records carry a "condition" instead.
        if (r.revenue) {
            ++withRevenue;
            EXPECT_EQ(*r.revenue, 0.25);
            EXPECT_TRUE(r.callbackParameters.empty());
        } else {
            ASSERT_EQ(r.callbackParameters.size(), 1u);
            EXPECT_EQ(r.callbackParameters[0].first, "condition");
        }
    }
    EXPECT_EQ(withRevenue, 1);
    EXPECT_EQ(records[0].callbackParameters.at(0).second, "rewardedVideoStart");
    EXPECT_EQ(records[2].callbackParameters.at(0).second, "rewardedVideoComplete");
    EXPECT_EQ(Events("ad_impression"), 1);
    EXPECT_EQ(sdks().journal().Count("social", "LogAppEvent"), 1);
}

TEST_F(AdManagerTest, RevenueWithAnalyticsAndAttributionOffStillReachesTheSocialSdk) {
    auto settings = AllOnSettings();
    settings.Firebase = false;
    settings.AdjustAdvanced = false;
    UseSettings(settings);
    StartWrapper();
    // Paid directly for the banner, since the revenue path needs no show through the facade.
    sdks().mediationStandIn().PayRevenue("banner-unit", 0.5);
    EXPECT_EQ(Events("ad_impression"), 0);
    EXPECT_TRUE(sdks().attributionStandIn().sentRevenue().empty());
    ASSERT_EQ(sdks().journal().Count("social", "LogAppEvent"), 1);
    EXPECT_EQ(sdks().journal().Of("social", "LogAppEvent")[0].args, (std::vector<std::string>{"BANNER", "0.5"}));
}

TEST_F(AdManagerTest, MediationOffLeavesTheFacadeInertAndReadinessFalse) {
    auto settings = AllOnSettings();
    settings.Applovin = false;
    UseSettings(settings);
    // The returned reference is not kept: with mediation off the wrapper component is gone after
    // these frames, as the last check shows.
    StartWrapper();
    // One flag serves start and failure alike: with mediation off a caller gets neither, not even
    // word that the ad failed.
    bool ran = false;
    AdvertisementManager::ShowInterstitial([&] { ran = true; }, nullptr, [&] { ran = true; });
    AdvertisementManager::ShowRewardedAd([&] { ran = true; }, nullptr, [&] { ran = true; }, nullptr, "x");
    AdvertisementManager::ShowBanner();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(AdvertisementManager::IsInterstitialdAdReady());
    EXPECT_FALSE(AdvertisementManager::IsRewardedAdReady());
    EXPECT_TRUE(sdks().journal().Of("mediation").empty());
    EXPECT_EQ(world().FindObjectOfType<ApplovinManager>(), nullptr);
}

}  // namespace
}  // namespace sdktest
