// The analytics back end's start: defaults, fetch, activation, the values event once, the
// A/B report and what a switched-off or failing back end leaves undone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"

namespace sdktest {
namespace {

using Pellaro::TarskSDK::Internal::Analytics::FirebaseManager;
using services::RemoteDefault;

class AnalyticsTest : public SdkFixture {
protected:
    // Six frames let the chain of fetch and activation run to its end: worker tasks run inline,
    // but each main-thread continuation waits for the next frame. With the back end switched off
    // the world no longer finds the component afterwards, so that test ignores the returned
    // reference.
    FirebaseManager& Start() {
        auto& fm = Create("TarskSDK").AddComponent<FirebaseManager>();
        StepFrames(6);
        return fm;
    }
    std::vector<std::string> EventNames() { return sdks().analyticsStandIn().loggedEvents(); }
    // Keeps order and repeats, so a comparison pins the order of the defaults and a count shows a
    // key given twice.
    static std::vector<std::string> Keys(const std::vector<RemoteDefault>& defaults) {
        std::vector<std::string> keys;
        for (const auto& d : defaults) keys.push_back(d.key);
        return keys;
    }
};

// BuildRemoteDefaults is static and works from the settings alone, so no manager is started. The
// list runs from the fixed keys to the switched-on grace key and then the custom ones;
// int_ftue_grace_time is missing because its switch is off.
TEST_F(AnalyticsTest, DefaultsComeInTheirOrderWithGraceKeysOnlyWhenSwitchedOn) {
    auto settings = AllOnSettings();
    settings.isIntGraceLevel = true;
    settings.isIntGraceTime = false;
    // One custom value of each type, so the tail "s", "b", "n" shows that strings come before
    // booleans and booleans before numbers.
    settings.customRemoteConfig.stringValues = {{"s", "x"}};
    settings.customRemoteConfig.booleanValues = {{"b", true}};
    settings.customRemoteConfig.numberValues = {{"n", 1.5f}};
    EXPECT_EQ(Keys(FirebaseManager::BuildRemoteDefaults(settings)),
              (std::vector<std::string>{"int_sessions_grace", "cooldown_between_INTs", "cooldown_after_RVs",
                                        "show_int_if_fail", "int_in_stage", "firebase_test", "test_name", "test_id",
                                        "test_parameter", "is_baseline", "test_value", "int_ftue_grace_level", "s", "b", "n"}));
}

TEST_F(AnalyticsTest, ARepeatedCustomKeyIsLoggedAndSkippedAndTheRestStillWorks) {
    auto settings = AllOnSettings();
    // Two kinds of clash: "test_name" meets a built-in default, while "extra" is given once as a
    // string and once as a number. Strings are added first, so the number is the one dropped.
    settings.customRemoteConfig.stringValues = {{"test_name", "clash"}, {"extra", "kept"}};
    settings.customRemoteConfig.numberValues = {{"extra", 2.0f}};
    UseSettings(settings);
    // The settings say 30, so a 12 at the end can only have come from the server.
    sdks().analyticsStandIn().SetServerValue("cooldown_between_INTs", "12");
    Start();
    const auto keys = Keys(sdks().analyticsStandIn().defaults());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "test_name"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "extra"), 1);
    EXPECT_EQ(sdks().analyticsStandIn().GetValue("test_name").StringValue, "value") << "the first one is kept";
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "\"test_name\" is given twice"));
    EXPECT_TRUE(FirebaseManager::IsInitialized());
    EXPECT_EQ(RemoteConfigValues::cooldown_between_INTs, 12) << "fetch and activation still happened";
}

TEST_F(AnalyticsTest, ValuesArriveOnceAndRaiseTheEventInJoiningOrderThenEmptyIt) {
    auto settings = AllOnSettings();
    // The grace time is only among the defaults when this is on. The 10 below is the local value
    // that the server's 45 has to replace.
    settings.isIntGraceTime = true;
    settings.int_ftue_grace_time = 10;
    UseSettings(settings);
    auto& backend = sdks().analyticsStandIn();
    backend.SetServerValues({{"int_ftue_grace_time", "45"}, {"cooldown_after_RVs", "25"}, {"int_in_stage", "true"}});
    std::vector<std::string> order;
    // Both keys use the same owner address and differ only in the number, which keeps the two
    // listeners apart.
    FirebaseManager::OnRemoteConfigValuesReceived.Add(engine::EventKey(&order, 1), [&] { order.push_back("first"); });
    FirebaseManager::OnRemoteConfigValuesReceived.Add(engine::EventKey(&order, 2), [&] { order.push_back("second"); });
    Start();
    // Comparing the whole list proves the order and also that each listener ran exactly once.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(FirebaseManager::OnRemoteConfigValuesReceived.HasListeners());
    // The server's key is int_ftue_grace_time, but the value lands in a field named
    // int_grace_time.
    EXPECT_EQ(RemoteConfigValues::int_grace_time, 45);
    EXPECT_EQ(RemoteConfigValues::cooldown_after_RVs, 25);
    EXPECT_TRUE(RemoteConfigValues::int_in_stage);
    EXPECT_EQ(sdks().journal().Of("analytics", "FetchAsync").at(0).args.at(0), "0") << "cache age 0";
    EXPECT_TRUE(log().Contains("Fetching data..."));
    EXPECT_TRUE(log().Contains("Fetch completed successfully!"));
    EXPECT_TRUE(log().Contains("Remote data loaded and ready (last fetch time fetch 1)."));
}

// The chain can stop at two places. Missing dependencies end it before initialization, while a
// throttled, failed or pending fetch ends it after initialization but before activation.
TEST_F(AnalyticsTest, FailedStepsStopTheChainWithTheirLogLine) {
    struct Case {
        const char* name;
        bool dependenciesMissing;
        services::LastFetchStatus status;
        services::FetchFailureReason reason;
        const char* line;
    } cases[] = {
        {"missing dependencies", true, services::LastFetchStatus::Success, {}, "Could not resolve all Firebase dependencies: UnavailableMissing"},
        {"throttled", false, services::LastFetchStatus::Failure, services::FetchFailureReason::Throttled, "Fetch throttled until in 3600 s"},
        {"failed", false, services::LastFetchStatus::Failure, services::FetchFailureReason::Error, "Fetch failed for unknown reason"},
        {"pending", false, services::LastFetchStatus::Pending, {}, "Latest Fetch call still pending."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        ResetSdkStatics();
        // Has to follow ResetWorld, because a registered settings asset counts for the current
        // world.
        UseSettings(AllOnSettings());
        auto& backend = sdks().analyticsStandIn();
        if (c.dependenciesMissing) backend.SetDependencyStatus(services::DependencyStatus::UnavailableMissing);
        else backend.ScriptNextFetch(c.status, c.reason);
        // The server has a value ready in every case, so a 0 at the end means it was held back,
        // not that there was none.
        backend.SetServerValue("cooldown_between_INTs", "99");
        bool raised = false;
        FirebaseManager::OnRemoteConfigValuesReceived.Add(engine::EventKey(&raised), [&] { raised = true; });
        Start();
        StepSeconds(7);
        EXPECT_TRUE(log().Contains(c.line));
        EXPECT_FALSE(raised);
        // Neither the server's 99 nor the 30 of the settings is copied; the static stays at its
        // reset value.
        EXPECT_EQ(RemoteConfigValues::cooldown_between_INTs, 0);
        EXPECT_FALSE(sdks().journal().Contains("analytics", "ActivateAsync"));
        // A failed fetch still leaves the manager initialized, so IsInitialized() does not tell
        // whether values arrived.
        EXPECT_EQ(FirebaseManager::IsInitialized(), !c.dependenciesMissing);
    }
}

TEST_F(AnalyticsTest, SwitchedOffBackEndRunsNothingEvenWithPushOn) {
    auto settings = AllOnSettings();
    settings.Firebase = false;
    settings.isCloudMessagingEnabled = true;
    UseSettings(settings);
    Start();
    EXPECT_TRUE(sdks().journal().Of("analytics").empty());
    EXPECT_EQ(world().FindObjectOfType<FirebaseManager>(), nullptr);
    // Delivered after the start, when a push listener would have been in place had the
    // switched-off manager added one.
    sdks().analyticsStandIn().DeliverToken("tok");
    StepFrames(2);
    EXPECT_FALSE(log().Contains("Token received"));
}

TEST_F(AnalyticsTest, PushSaysThatATokenOrMessageCameWithoutTheirContents) {
    auto settings = AllOnSettings();
    settings.isCloudMessagingEnabled = true;
    UseSettings(settings);
    Start();
    EXPECT_EQ(sdks().journal().Of("analytics", "SubscribeAsync").at(0).args.at(0), "Pellaro");
    sdks().analyticsStandIn().DeliverToken("push-token-secret-123");
    // Title and body share the prefix "private-", so the single search below covers both.
    sdks().analyticsStandIn().DeliverMessage({"sender", "private-title", "private-body"});
    StepFrames(2);
    EXPECT_TRUE(log().Contains("Token received"));
    EXPECT_TRUE(log().Contains("Notification received"));
    for (const auto& e : log().entries()) {
        EXPECT_EQ(e.message.find("push-token-secret-123"), std::string::npos);
        EXPECT_EQ(e.message.find("private-"), std::string::npos);
    }
}

// The report needs a server-given test to count as tested: in the second case name and id arrive
// but the parameter keeps its default, so it is still "test_not_tested". An attribution without a
// campaign is reported as organic, one with "summer" as attribution_summer, and no attribution
// adds no event at all.
TEST_F(AnalyticsTest, ReportSixSecondsLater) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> server;
        std::optional<services::AttributionRecord> attribution;
        std::vector<std::string> events;
        bool testEvent;
    } cases[] = {
        {"defaults", {}, std::nullopt, {"test_not_tested", "Tarsk_SDK_version_1.3.2"}, false},
        {"parameter still grace", {{"test_name", "t"}, {"test_id", "7"}}, services::AttributionRecord{"net", std::nullopt},
         {"test_not_tested", "Tarsk_SDK_version_1.3.2", "attribution_organic"}, false},
        {"a test", {{"test_name", "t"}, {"test_id", "7"}, {"test_parameter", "p"}, {"test_value", "2.5"}},
         services::AttributionRecord{"net", std::string("summer")},
         {"test_tested", "Tarsk_SDK_version_1.3.2", "attribution_summer"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        ResetSdkStatics();
        UseSettings(AllOnSettings());
        for (const auto& [k, v] : c.server) sdks().analyticsStandIn().SetServerValue(k, v);
        sdks().attributionStandIn().SetAttribution(c.attribution);
        // Start() adds only the Firebase manager, so nothing else in this world would start
        // attribution.
        sdks().attributionStandIn().Start({"app-token", services::AttributionEnvironment::Sandbox});
        Start();
        // 5.9 s and then 0.2 s more bracket the six-second delay from both sides.
        StepSeconds(5.9);
        EXPECT_TRUE(EventNames().empty()) << "not before 6 s";
        StepSeconds(0.2);
        EXPECT_EQ(EventNames(), c.events);
        const auto& sent = sdks().attributionStandIn().sentEvents();
        EXPECT_EQ(sent.size(), c.testEvent ? 1u : 0u);
        if (c.testEvent) {
            EXPECT_EQ(sent[0].token, "ab-token");
            std::vector<std::string> params;
            for (const auto& [k, v] : sent[0].callbackParameters) params.push_back(k + "=" + v);
            // The server gave neither firebase_test nor is_baseline, so these two show their
            // defaults. The boolean is written with a capital, "True".
            EXPECT_EQ(params, (std::vector<std::string>{"firebase_test=firebase_test", "test_name=t", "test_id=7",
                                                        "test_parameter=p", "is_baseline=True", "test_value=2.5"}));
        }
    }
}

// Without the token the Firebase events stay away too, not only the attribution event. Seven
// seconds is past the delay, so the empty list is not just an early look.
TEST_F(AnalyticsTest, NoReportWithoutATestToken) {
    auto settings = AllOnSettings();
    settings.adjustTestEventToken.clear();
    UseSettings(settings);
    Start();
    StepSeconds(7);
    EXPECT_TRUE(EventNames().empty());
}

}  // namespace
}  // namespace sdktest
