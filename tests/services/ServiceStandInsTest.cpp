// Header bidding, analytics back end, attribution, game analytics and social stand-ins.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ManualExecutor.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/TaskExecutor.h"
#include "services/ThirdPartySdks.h"
#include "support/WorldFixture.h"

namespace services {
namespace {

using StandInsTest = engine::testing::WorldFixture;

// Scripts go to requests in order: the interstitial bid fails, the video bid is held and the
// banner bid succeeds. The payload ends in the number of the request, and the held one counts, so
// the banner's is 3.
TEST_F(StandInsTest, BidsAnswerLaterFailOrNeverAnswerAsScripted) {
    auto& bidding = ThirdPartySdks::Current().headerBiddingStandIn();
    std::vector<std::string> seen;
    auto ok = [&](const BidResponse& r) { seen.push_back("ok " + r.payload); };
    auto failed = [&](const BidError& e) { seen.push_back("failed " + e.payload); };
    bidding.FailNextBid();
    bidding.NeverAnswerNextBid();
    bidding.RequestInterstitial("slot-i", ok, failed);
    bidding.RequestVideo(320, 480, "slot-v", ok, failed);
    bidding.RequestBanner(320, 50, "slot-b", ok, failed);
    EXPECT_TRUE(seen.empty());
    StepFrames(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed bid-error-slot-i-1", "ok bid-slot-b-3"}));
    EXPECT_EQ(bidding.heldBids(), 1);
}

// Follows one value through defaults, fetch and activation. The manual executor runs queued work
// only in RunAll, so the state between two stages can be checked.
TEST_F(StandInsTest, RemoteValuesComeFromTheServerOnlyAfterFetchAndActivate) {
    engine::ManualExecutor executor;
    // Declared after the executor and therefore destroyed before it, so the executor outlives the
    // scope that uses it.
    engine::ScopedTaskExecutor scoped(executor);
    auto& backend = ThirdPartySdks::Current().analyticsStandIn();
    // Server values are text: "45" is later read as the number 45.0 and "true" as a boolean.
    backend.SetServerValues({{"cooldown_between_INTs", "45"}, {"int_in_stage", "true"}});
    backend.SetDefaultsAsync({{"cooldown_between_INTs", 30.0}, {"test_name", std::string("value")}});
    executor.RunAll();
    EXPECT_EQ(backend.GetValue("cooldown_between_INTs").DoubleValue, 30.0) << "defaults until activation";
    backend.FetchAsync(0);
    executor.RunAll();
    EXPECT_EQ(backend.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(backend.GetValue("cooldown_between_INTs").DoubleValue, 30.0) << "fetched values wait for activation";
    backend.ActivateAsync();
    executor.RunAll();
    EXPECT_EQ(backend.GetValue("cooldown_between_INTs").DoubleValue, 45.0);
    EXPECT_TRUE(backend.GetValue("int_in_stage").BooleanValue);
    // The server has no test_name, so its default must still be there after activation. A key
    // known to neither side reads as an empty string.
    EXPECT_EQ(backend.GetValue("test_name").StringValue, "value");
    EXPECT_EQ(backend.GetValue("absent").StringValue, "");

    // The failure is scripted for the next fetch; both the status and the reason must then show in
    // Info().
    backend.ScriptNextFetch(LastFetchStatus::Failure, FetchFailureReason::Throttled);
    backend.FetchAsync(0);
    executor.RunAll();
    EXPECT_EQ(backend.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(backend.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
}

TEST_F(StandInsTest, AWorkerTaskFinishingAfterTheWorldIsGoneTouchesNothingFreed) {
    engine::ManualExecutor executor;
    engine::ScopedTaskExecutor scoped(executor);
    // Both calls only queue a task; neither has run when the world is replaced.
    ThirdPartySdks::Current().analytics().FetchAsync(0);
    ThirdPartySdks::Current().analytics().ActivateAsync();
    ResetWorld();
    // RunAll returns the number of tasks it ran. The 2 proves that both really ran after the old
    // world was gone and were not just dropped.
    EXPECT_EQ(executor.RunAll(), 2);  // under ASan: no use after free
}

// Delivery puts the callback off: nothing is seen inside the Deliver calls, and one frame later
// both arrive in the order they were sent.
TEST_F(StandInsTest, PushTokensAndMessagesArriveOnALaterFrame) {
    auto& backend = ThirdPartySdks::Current().analyticsStandIn();
    std::vector<std::string> seen;
    backend.TokenReceived.Add(engine::EventKey(&seen), [&](const std::string& t) { seen.push_back("token " + t); });
    backend.MessageReceived.Add(engine::EventKey(&seen), [&](const PushMessage& m) { seen.push_back("message " + m.title); });
    backend.DeliverToken("tok");
    backend.DeliverMessage({"sender", "hello", "body"});
    EXPECT_TRUE(seen.empty());
    StepFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"token tok", "message hello"}));
}

// An event tracked before Start is held back, then sent ahead of later ones with its callback
// parameters intact.
TEST_F(StandInsTest, AttributionQueuesEventsUntilItStarts) {
    auto& attribution = ThirdPartySdks::Current().attributionStandIn();
    AttributionEvent early("consent-token");
    early.AddCallbackParameter("consent", "{}");
    attribution.TrackEvent(early);
    EXPECT_TRUE(attribution.sentEvents().empty());
    EXPECT_EQ(attribution.queued(), 1);
    attribution.Start({"app-token", AttributionEnvironment::Sandbox});
    // Tracked after Start, so it goes out at once: no frame is stepped before the list is checked.
    attribution.TrackEvent(AttributionEvent("later"));
    // An ASSERT, since the lines below index into the list.
    ASSERT_EQ(attribution.sentEvents().size(), 2u);
    EXPECT_EQ(attribution.sentEvents()[0].token, "consent-token");
    EXPECT_EQ(attribution.sentEvents()[0].callbackParameters.at(0).second, "{}");
    EXPECT_EQ(attribution.sentEvents()[1].token, "later");
}

// Writes down each tracking answer as text. It is a component as well as a listener, so a test can
// destroy it along with its object while an answer is still due.
class AuthorizationJournal : public engine::MonoBehaviour, public TrackingAuthorizationListener {
public:
    std::vector<std::string> answers;
    void GameAnalyticsATTListenerNotDetermined() override { answers.push_back("not determined"); }
    void GameAnalyticsATTListenerRestricted() override { answers.push_back("restricted"); }
    void GameAnalyticsATTListenerDenied() override { answers.push_back("denied"); }
    void GameAnalyticsATTListenerAuthorized() override { answers.push_back("authorized"); }
};

TEST_F(StandInsTest, TrackingAnswerComesLaterAndSkipsADestroyedListener) {
    auto& ga = ThirdPartySdks::Current().gameAnalyticsStandIn();
    auto& listener = Create("listener").AddComponent<AuthorizationJournal>();
    // The answer is set before the request that it is meant for.
    ga.SetTrackingAnswer(TrackingAuthorization::Denied);
    ga.RequestTrackingAuthorization(listener);
    StepFrames(1);
    EXPECT_EQ(listener.answers, std::vector<std::string>{"denied"});

    auto& gone = Create("gone").AddComponent<AuthorizationJournal>();
    ga.RequestTrackingAuthorization(gone);
    // Destroyed after the request and before the frame that brings the answer. From the steps on,
    // the reference must not be used, as its object is gone.
    engine::Destroy(&gone.gameObject());
    StepFrames(2);  // under ASan: the destroyed listener is not called
}

TEST_F(StandInsTest, SocialInitAnswersLaterAndHandsTheGameBackAndForth) {
    auto& social = ThirdPartySdks::Current().socialStandIn();
    std::vector<std::string> seen;
    // The init callback has no argument, so it asks IsInitialized() whether the init worked.
    social.Init([&] { seen.push_back(social.IsInitialized() ? "init ok" : "init failed"); },
                [&](bool shown) { seen.push_back(shown ? "shown" : "hidden"); });
    EXPECT_TRUE(seen.empty());
    StepFrames(1);
    // Unlike the init answer, the show and hide callbacks run inside the call; no frame is stepped
    // before the check.
    social.ShowGame(false);
    social.ShowGame(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"init ok", "hidden", "shown"}));
}

// Frame 1 runs "a", which queues "c" with a delay of 1. That falls due in frame 2, not in the pass
// that is still running, and there comes after "b", which was queued earlier.
TEST_F(StandInsTest, CallbacksQueuedByACallbackWaitForALaterFrame) {
    DeferredCallbacks& queue = world().Service<DeferredCallbacks>();
    std::vector<std::string> seen;
    queue.After(2, [&] { seen.push_back("b"); });
    queue.After(1, [&] {
        seen.push_back("a");
        queue.After(1, [&] { seen.push_back("c"); });
    });
    StepFrames(1);
    EXPECT_EQ(seen, std::vector<std::string>{"a"});
    StepFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace services
