// The ad mediation stand-in answers as an SDK does: later, on the main thread, and as the
// test scripts it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ThirdPartySdks.h"
#include "support/WorldFixture.h"

namespace services {
namespace {

// Subscribes to the mediation events and writes each one to a list as a short text. Tests compare
// the whole list, so a missing, extra or misplaced event fails as well as a wrong one.
class AdMediationStandInTest : public engine::testing::WorldFixture {
protected:
    void SetUp() override {
        sdks = &ThirdPartySdks::Current();
        auto& m = sdks->mediation();
        // The number in the key tells this fixture's handlers apart. 4, 5 and 6 are used for two
        // formats, but on separate event objects.
        m.Interstitial.OnAdLoadedEvent.Add(engine::EventKey(this, 1), [this](const std::string& u, const AdInfo&) { seen.push_back("loaded " + u); });
        m.Interstitial.OnAdLoadFailedEvent.Add(engine::EventKey(this, 2), [this](const std::string& u, const AdErrorInfo& e) {
            seen.push_back("failed " + u + " " + std::string(AdErrorCodeName(e.code)));
        });
        m.Interstitial.OnAdDisplayFailedEvent.Add(engine::EventKey(this, 3), [this](const std::string& u, const AdErrorInfo& e, const AdInfo&) {
            seen.push_back("display failed " + u + " " + std::string(AdErrorCodeName(e.code)));
        });
        // These three events are recorded alike for both formats. The texts carry only the ad
        // unit, so a test tells the formats apart by the unit name it uses.
        for (AdFormatCallbacks* cb : {&m.Interstitial, &m.Rewarded}) {
            cb->OnAdDisplayedEvent.Add(engine::EventKey(this, 4), [this](const std::string& u, const AdInfo&) { seen.push_back("displayed " + u); });
            cb->OnAdRevenuePaidEvent.Add(engine::EventKey(this, 5), [this](const std::string& u, const AdInfo& a) {
                seen.push_back("revenue " + u + " " + std::to_string(a.revenue));
            });
            cb->OnAdHiddenEvent.Add(engine::EventKey(this, 6), [this](const std::string& u, const AdInfo&) { seen.push_back("hidden " + u); });
        }
        m.Rewarded.OnAdLoadedEvent.Add(engine::EventKey(this, 7), [this](const std::string& u, const AdInfo&) { seen.push_back("loaded " + u); });
        m.Rewarded.OnAdReceivedRewardEvent.Add(engine::EventKey(this, 8), [this](const std::string& u, const AdReward&, const AdInfo&) {
            seen.push_back("reward " + u);
        });
        m.OnSdkInitializedEvent.Add(engine::EventKey(this, 9), [this] { seen.push_back("initialized"); });
        // Initialisation is reported through an event as well. One frame lets it arrive, and the
        // clear then gives every test an empty list.
        m.InitializeSdk();
        StepFrames(1);
        seen.clear();
    }

    ThirdPartySdks* sdks = nullptr;
    // WorldFixture::TearDown destroys the world while this list still lives, so an event raised
    // during teardown has somewhere to go.
    std::vector<std::string> seen;
};

TEST_F(AdMediationStandInTest, LoadAnswersOnALaterFrameAndReadinessFollows) {
    auto& m = sdks->mediation();
    m.LoadInterstitial("inter-1");
    EXPECT_TRUE(seen.empty()) << "a load never answers inside the call";
    EXPECT_FALSE(m.IsInterstitialReady("inter-1"));
    // One frame is enough for the answer; readiness changes with it and not at the call.
    StepFrames(1);
    EXPECT_EQ(seen, std::vector<std::string>{"loaded inter-1"});
    EXPECT_TRUE(m.IsInterstitialReady("inter-1"));
    EXPECT_FALSE(m.IsRewardedAdReady("inter-1")) << "readiness is per format";
}

// The scripts are used up in the order they were set: the first load fails and the second is held.
TEST_F(AdMediationStandInTest, ScriptedFailuresAndHeldLoadsComeInOrder) {
    auto& m = sdks->mediationStandIn();
    m.FailNextLoad(AdFormat::Interstitial, AdErrorCode::NoFill);
    m.HoldNextLoad(AdFormat::Interstitial);
    m.LoadInterstitial("inter-1");
    StepFrames(2);
    m.LoadInterstitial("inter-1");  // held: never answers
    StepFrames(10);
    // The held load still counts as loading, so this third call gives no event even after more
    // frames.
    m.LoadInterstitial("inter-1");  // ignored while one is still loading
    StepFrames(2);
    EXPECT_EQ(seen, std::vector<std::string>{"failed inter-1 NoFill"});
    // The journal records calls, not answers, so the held and the ignored load are counted too: 3
    // calls against 1 event.
    EXPECT_EQ(sdks->journal().Count("mediation", "LoadInterstitial"), 3);
}

TEST_F(AdMediationStandInTest, ShownAdIsDisplayedPaysAndClosesByItself) {
    auto& m = sdks->mediationStandIn();
    m.SetRevenue(0.5);
    // With auto close set to 5, the five frames stepped after the show are enough for the ad to be
    // hidden. The revenue of 0.5 reads "0.500000" because std::to_string prints six decimals.
    m.SetAutoClose(true, 5);
    m.LoadInterstitial("inter-1");
    StepFrames(1);
    seen.clear();
    m.ShowInterstitial("inter-1");
    // Checked before any frame runs: readiness ends with the show call itself.
    EXPECT_FALSE(m.IsInterstitialReady("inter-1")) << "a shown ad is used up";
    StepFrames(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"displayed inter-1", "revenue inter-1 0.500000", "hidden inter-1"}));
}

TEST_F(AdMediationStandInTest, RewardedAdGrantsItsRewardBeforeClosingOnlyWhenAsked) {
    auto& m = sdks->mediationStandIn();
    // Auto close and auto revenue are off, so the list holds just the display, the reward if asked
    // for, and the close.
    m.SetAutoClose(false);
    m.SetAutoRevenue(false);
    // Both rounds use the same ad unit, which also shows that a closed ad can be loaded and shown
    // again.
    for (bool reward : {true, false}) {
        m.LoadRewardedAd("rv-1");
        StepFrames(1);
        seen.clear();
        m.ShowRewardedAd("rv-1");
        StepFrames(3);
        EXPECT_TRUE(m.showing("rv-1"));
        // No frame is stepped between Close and the comparison, so reward and hidden are raised
        // inside this call, in that order.
        m.Close("rv-1", reward);
        if (reward)
            EXPECT_EQ(seen, (std::vector<std::string>{"displayed rv-1", "reward rv-1", "hidden rv-1"}));
        else
            EXPECT_EQ(seen, (std::vector<std::string>{"displayed rv-1", "hidden rv-1"}));
    }
}

TEST_F(AdMediationStandInTest, ShowingWhatIsNotReadyOrScriptedToFailIsADisplayFailure) {
    auto& m = sdks->mediationStandIn();
    // Nothing has been loaded yet, so this show ends in FullscreenAdNotReady.
    m.ShowInterstitial("inter-1");
    StepFrames(1);
    m.LoadInterstitial("inter-1");
    StepFrames(1);
    // Affects the display only: the load before it succeeded, and the failure carries a different
    // code from the one for an ad that is not ready.
    m.FailNextDisplay(AdFormat::Interstitial);
    m.ShowInterstitial("inter-1");
    // Far more frames than the failure needs, so a displayed or hidden event that followed it
    // would turn up in the list.
    StepFrames(40);
    EXPECT_EQ(seen, (std::vector<std::string>{"display failed inter-1 FullscreenAdNotReady", "loaded inter-1",
                                              "display failed inter-1 AdDisplayFailed"}));
}

TEST_F(AdMediationStandInTest, JournalKeepsEveryCallWithItsArguments) {
    auto& m = sdks->mediation();
    m.SetHasUserConsent(true);
    m.SetUserId("0123");
    m.CreateBanner("banner-1", BannerPosition::BottomCenter);
    m.SetBannerBackgroundColor("banner-1", engine::Color::black());
    const auto calls = sdks->journal().Of("mediation");
    // Must be an ASSERT: size() is unsigned, and with fewer than four calls the indices below
    // would wrap around.
    ASSERT_GE(calls.size(), 4u);
    // Counted from the end, because SetUp has already made mediation calls of its own.
    EXPECT_EQ(calls[calls.size() - 4].ToString(), "mediation.SetHasUserConsent(true)");
    EXPECT_EQ(calls[calls.size() - 3].ToString(), "mediation.SetUserId(0123)");
    EXPECT_EQ(calls[calls.size() - 2].ToString(), "mediation.CreateBanner(banner-1, BottomCenter)");
    EXPECT_EQ(calls.back().ToString(), "mediation.SetBannerBackgroundColor(banner-1, 0 0 0 1)");
}

}  // namespace
}  // namespace services
