// The facade's events, the rate-us screen and the link opener.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/facade/RateUsView.h"
#include "sdk/facade/WEBLinkHandler.h"

namespace sdktest {
namespace {

using Pellaro::TarskSDK::Internal::Advertisement::AdvertisementManager;
using Pellaro::TarskSDK::Internal::RateUs::RateUsView;

class FacadeTest : public SdkFixture {
protected:
    // A test's clock source may capture a local of the test body by reference. That local is gone
    // by now, so the source is dropped before anything else asks for the time.
    ~FacadeTest() override { engine::LocalClock::SetSource(nullptr); }
    // Keeps the order in which the parameters were added, so the comparisons pin the order as well
    // as the values.
    std::vector<std::string> Params(const services::AttributionEvent& e) {
        std::vector<std::string> out;
        for (const auto& [k, v] : e.callbackParameters) out.push_back(k + "=" + v);
        return out;
    }
};

// Four digits is a minimum width: 7 becomes "level0007", while 12345 keeps all five digits.
TEST_F(FacadeTest, LevelProgressionIdsArePaddedToFourDigits) {
    TarskSDK::TrackLevelEvents(LevelStatus::complete, 7);
    TarskSDK::TrackLevelEvents(LevelStatus::start, 12345);
    TarskSDK::TrackLevelEvents(static_cast<LevelStatus>(9), 1);
    const auto calls = sdks().journal().Of("gameanalytics", "AddProgressionEvent");
    ASSERT_EQ(calls.size(), 2u) << "an undefined status sends nothing";
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"Complete", "level0007"}));
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"Start", "level12345"}));
}

TEST_F(FacadeTest, LevelStartSendsTheCountersAndStartsAFreshLevel) {
    sdks().attributionStandIn().Start({"t", services::AttributionEnvironment::Sandbox});
    // The counters are set directly, so no ad has to run. The first start event reports them and
    // then replaces them, which is why the second one shows zeros.
    AdvertisementManager::adsLevelInfoModel.interstitialCalled = 3;
    // The numbers are called, shown and completed, in that order, as the expected text below
    // spells out.
    AdvertisementManager::adsLevelInfoModel.rewardedVideoData.push_back({"x", 2, 1, 1});
    TarskSDK::SendLevelDataStartEvent("4");
    TarskSDK::SendLevelDataStartEvent("5");
    const auto& sent = sdks().attributionStandIn().sentEvents();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].token, "start-token");
    EXPECT_EQ(Params(sent[0]),
              (std::vector<std::string>{"level_number_start=4", "interstitialCalled=3", "interstitialsShow=0",
                                        "interstitialsComplete=0",
                                        "rewardedVideoData=[{rewardedVideoName: x, rewardedVideoCalled: 2, rewardedVideoShow: 1, rewardedVideoComplete: 1}]"}));
    EXPECT_EQ(Params(sent[1]).at(1), "interstitialCalled=0");
    // An empty list is sent as the word "none", not as empty brackets.
    EXPECT_EQ(Params(sent[1]).back(), "rewardedVideoData=none");
    EXPECT_TRUE(log().Contains("Ads level event was sent"));
}

TEST_F(FacadeTest, LevelCompleteMeasuresFromTheLastStartOrReportsZero) {
    sdks().attributionStandIn().Start({"t", services::AttributionEnvironment::Sandbox});
    auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    // The lambda reads the local by reference, so adding to it later moves the clock for the SDK.
    engine::LocalClock::SetSource([&] { return now; });
    // Sent before any level start, so there is nothing to measure from and the play time is 0. The
    // missing level number still sends its key, with an empty value.
    TarskSDK::SendLevelDataCompleteEvent(LevelStatus::complete, std::nullopt, LevelResult::win, true);
    TarskSDK::SendLevelDataStartEvent("1");
    // 12500 ms after the start, which the event reports in seconds as 12.5.
    now += std::chrono::milliseconds(12500);
    TarskSDK::SendLevelDataCompleteEvent(LevelStatus::fail, std::string("1"), LevelResult::fail, false);
    const auto& sent = sdks().attributionStandIn().sentEvents();
    // The start event is the one in the middle, so the two complete events are at 0 and 2.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(Params(sent[0]), (std::vector<std::string>{"status=complete", "level_number_end=", "result=win",
                                                         "level_playtime=0", "if_continue=True"}));
    EXPECT_EQ(Params(sent[2]), (std::vector<std::string>{"status=fail", "level_number_end=1", "result=fail",
                                                         "level_playtime=12.5", "if_continue=False"}));
}

TEST_F(FacadeTest, CustomEventsGoToTheNamedProvider) {
    TarskSDK::TrackCustomEvent("shop_open", AnalyticsProvider::Firebase);
    TarskSDK::TrackCustomEvent("boss_pick", AnalyticsProvider::GameAnalytics);
    // The whole list is compared, so "boss_pick" turning up at Firebase as well would fail here.
    EXPECT_EQ(sdks().analyticsStandIn().loggedEvents(), std::vector<std::string>{"shop_open"});
    EXPECT_EQ(sdks().journal().Of("gameanalytics", "AddDesignEvent").at(0).args.at(0), "boss_pick");
}

class RateUsTest : public FacadeTest {
protected:
    RateUsTest() {
        // Takes the place of the view's asset: opening the screen looks it up under this path. The
        // stars and the text are children of the root, so they go away together with the view.
        engine::Templates::Register<engine::RectTransform>("TarskSDK/Views/RateUsView", [](engine::GameObject& root) {
            auto& view = root.AddComponent<RateUsView>();
            for (int i = 0; i < 5; ++i) view.enabledStars.emplace_back(&engine::GameObject::Create("star", &root.transform()));
            view.gameNameText = &engine::GameObject::Create("name", &root.transform()).AddComponent<engine::Text>();
        });
        auto settings = AllOnSettings();
        // AllOnSettings gives no store link, and the tests count how often one is opened.
        settings.googlePlayLink = "https://play.example/app";
        UseSettings(settings);
        engine::Application::SetProductName("Vellmark");
        // The list of opened URLs is static, so entries of an earlier test are cleared.
        engine::Application::ClearOpenedURLs();
    }
    RateUsView* Open() {
        TarskSDK::OpenRateUsScreen();
        StepFrames(1);
        return world().FindObjectOfType<RateUsView>();
    }
    // activeSelf() is a bool and adds 0 or 1. Only the number of lit stars is checked, not which
    // ones they are.
    int Lit(const RateUsView& v) {
        int n = 0;
        for (const auto& s : v.enabledStars) n += s->activeSelf();
        return n;
    }
};

// The count goes 3, 5, 1, so a press has to switch stars off as well as on.
TEST_F(RateUsTest, OpensWithThreeStarsAndTheGamesName) {
    RateUsView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->transform().position(), engine::Vector3::zero());
    EXPECT_EQ(Lit(*view), 3);
    EXPECT_EQ(view->gameNameText->text(), "Enjoying Vellmark");
    view->StarButtonPressed(5);
    EXPECT_EQ(Lit(*view), 5);
    view->StarButtonPressed(1);
    EXPECT_EQ(Lit(*view), 1);
}

// 3 and 4 are the two sides of the limit: both close the screen, only 4 opens the store.
TEST_F(RateUsTest, OnlyAGoodRatingOpensTheStore) {
    for (int rating : {3, 4}) {
        SCOPED_TRACE(rating);
        engine::Application::ClearOpenedURLs();
        RateUsView* view = Open();
        ASSERT_NE(view, nullptr);
        view->StarButtonPressed(rating);
        view->RateUsButtonPressed();
        // The closed view is looked for only after a frame, and the old pointer is not used again.
        StepFrames(1);
        EXPECT_EQ(world().FindObjectOfType<RateUsView>(), nullptr) << "closed";
        EXPECT_EQ(engine::Application::openedURLs().size(), rating > 3 ? 1u : 0u);
    }
}

TEST_F(FacadeTest, LinkOpenerOpensOnlyWebLinksUnderThePointer) {
    auto& canvasObject = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    auto& textObject = engine::GameObject::Create<engine::RectTransform>("Text", canvasObject);
    auto& rect = static_cast<engine::RectTransform&>(textObject.transform());
    rect.SetSizeDelta({1000, 100});
    auto& text = textObject.AddComponent<engine::Text>();
    text.SetFontSize(40);
    auto& handler = textObject.AddComponent<WEBLinkHandler>();
    handler.text = &text;
    StepFrames(1);
    // The first three cases show the same word, so the click hits the same spot and only the link
    // target decides.
    struct Case {
        const char* markup;
        bool opened;
    } cases[] = {
        {"<link=\"https://example.org/privacy\">privacy</link>", true},
        {"<link=\"javascript:alert(1)\">privacy</link>", false},
        {"<link=\"\">privacy</link>", false},
        {"no links here", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        engine::Application::ClearOpenedURLs();
        // No frame runs between this and the click, so the handler has to find the link in the
        // text as it was just set.
        text.SetText(c.markup);
        // The text is 1000 wide around x 540, so its left edge is at 540 - 500 = 40 and the click
        // at 60, 20 inside it.
        engine::PointerEventData click;
        // The first characters of the text, at its left edge.
        click.position = {540.0f - 500.0f + 20.0f, 960.0f};
        handler.OnPointerClick(click);
        EXPECT_EQ(engine::Application::openedURLs().size(), c.opened ? 1u : 0u);
    }
}

}  // namespace
}  // namespace sdktest
