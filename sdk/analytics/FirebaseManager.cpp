/*
 * Brings up the analytics back end in a chain of asynchronous steps and publishes the remote
 * ad-timing values at its end. Start decides whether the component stays, Initialize checks
 * dependencies and hands over the defaults, then FetchComplete and ActivationComplete follow on
 * the main thread, each started by the step before it. If the dependency check fails or the last
 * fetch was not a success, the chain ends there and RemoteConfigValues keeps what it held. The
 * main-thread continuations hold a Ref and test it first, since the component may be destroyed
 * while they wait. The report listens to the same event, so it starts only after activation.
 */
#include "sdk/analytics/FirebaseManager.h"

#include <set>

#include "engine/core/Ref.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineWaits.h"
#include "sdk/analytics/RemoteConfigValues.h"
#include "services/ThirdPartySdks.h"

namespace Pellaro::TarskSDK::Internal::Analytics {

using engine::Debug;
using services::RemoteDefault;

engine::Event<> FirebaseManager::OnRemoteConfigValuesReceived;
std::atomic<bool> FirebaseManager::isInitialized_{false};

// Both statics outlive a component, so a listener left from an earlier run would otherwise still
// be called in the next one.
void FirebaseManager::ResetStatics() {
    OnRemoteConfigValuesReceived.Clear();
    isInitialized_ = false;
}

// Order decides which default wins: the fixed keys come first, then the two optional grace keys,
// then custom strings, booleans and numbers. It uses only its argument and no member state, which
// lets the worker thread in Initialize call it.
std::vector<RemoteDefault> FirebaseManager::BuildRemoteDefaults(const TarskSDKSettings& s) {
    std::vector<RemoteDefault> defaults{
        {"int_sessions_grace", s.int_sessions_grace},
        {"cooldown_between_INTs", s.cooldown_between_INTs},
        {"cooldown_after_RVs", s.cooldown_after_RVs},
        {"show_int_if_fail", false},
        {"int_in_stage", false},
        {"firebase_test", std::string("firebase_test")},
        {"test_name", std::string("value")},
        {"test_id", std::string("value")},
        {"test_parameter", std::string("grace")},
        {"is_baseline", true},
        {"test_value", std::int64_t{0}},
    };
    if (s.isIntGraceLevel) defaults.push_back({"int_ftue_grace_level", s.int_ftue_grace_level});
    if (s.isIntGraceTime) defaults.push_back({"int_ftue_grace_time", s.int_ftue_grace_time});
    // Seeded after the optional keys, so a custom entry cannot replace a built-in one. A custom
    // string "int_in_stage" is skipped, while a custom "int_ftue_grace_time" is accepted as long
    // as isIntGraceTime is off.
    std::set<std::string> keys;
    for (const auto& d : defaults) keys.insert(d.key);
    auto add = [&](const std::string& key, services::RemoteValue value) {
        if (!keys.insert(key).second) {
            Debug::LogError("Remote config default \"" + key + "\" is given twice; the first one is kept");
            return;
        }
        defaults.push_back({key, std::move(value)});
    };
    for (const auto& v : s.customRemoteConfig.stringValues) add(v.valueName, v.defaultValue);
    for (const auto& v : s.customRemoteConfig.booleanValues) add(v.valueName, v.defaultValue);
    // Widening keeps only the float's precision: a setting of 0.1 is handed on as about
    // 0.10000000149.
    for (const auto& v : s.customRemoteConfig.numberValues) add(v.valueName, static_cast<double>(v.defaultValue));
    return defaults;
}

void FirebaseManager::Start() {
    // Without a loaded asset settings_ keeps its defaults, where Firebase is false, so the
    // component removes itself just below.
    if (const TarskSDKSettings* loaded = TarskSDKSettings::Load()) settings_ = *loaded;
    if (!settings_.Firebase) {
        engine::Destroy(this);
        return;
    }
    Initialize();
    auto& backend = services::ThirdPartySdks::Current().analytics();
    if (settings_.isCloudMessagingEnabled) {
        backend.TokenReceived.Add(this, &FirebaseManager::OnTokenReceived);
        backend.MessageReceived.Add(this, &FirebaseManager::OnMessageReceived);
        backend.SubscribeAsync("Pellaro");
    }
    OnRemoteConfigValuesReceived.Add(this, &FirebaseManager::StartReport);
}

// Starts the chain and returns at once. All that the worker thread needs is captured by value,
// settings included, so that thread does not read the component's members.
void FirebaseManager::Initialize() {
    services::ThirdPartySdks& sdks = services::ThirdPartySdks::Current();
    services::AnalyticsBackend* backend = &sdks.analytics();
    std::shared_ptr<services::SdkLifetime> life = sdks.lifetime();
    engine::Ref<FirebaseManager> self(this);
    const TarskSDKSettings settings = settings_;
    backend->CheckAndFixDependenciesAsync().ContinueWith(
        [backend, life, self, settings](const engine::TaskOf<services::DependencyStatus>& check) {
            // On a worker thread: the back end is reached only while the SDKs live.
            auto use = life->Enter();
            if (!use) return;
            // A faulted check has no result to read, so it is mapped to a status first and takes
            // the same error path as any other unavailable state.
            const services::DependencyStatus status =
                check.IsFaulted() ? services::DependencyStatus::UnavailableOther : check.Result();
            if (status != services::DependencyStatus::Available) {
                Debug::LogError("Could not resolve all Firebase dependencies: " +
                                std::string(services::DependencyStatusName(status)));
                return;
            }
            engine::Task defaults = backend->SetDefaultsAsync(BuildRemoteDefaults(settings));
            // Set once the defaults have been handed over, before that task finishes and before
            // any fetch. True therefore does not mean that remote values have arrived.
            isInitialized_ = true;
            // The task's outcome is not looked at: the fetch starts even if setting the defaults
            // failed.
            defaults.ContinueOnMainThread([backend, self](const engine::Task&) {
                if (!self) return;  // gone with its world, and the back end with it
                Debug::Log("Fetching data...");
                backend->FetchAsync(0).ContinueOnMainThread([self](const engine::Task& fetch) {
                    if (FirebaseManager* me = self.get()) me->FetchComplete(fetch.IsFaulted());
                });
            });
        });
}

// The flag only chooses the log line. What happens next depends on the back end's own record of
// the last fetch, and only Success leads to activation.
void FirebaseManager::FetchComplete(bool faulted) {
    Debug::Log(faulted ? "Fetch encountered an error." : "Fetch completed successfully!");
    auto& backend = services::ThirdPartySdks::Current().analytics();
    const services::ConfigInfo info = backend.Info();
    switch (info.lastFetchStatus) {
        case services::LastFetchStatus::Success: {
            engine::Ref<FirebaseManager> self(this);
            backend.ActivateAsync().ContinueOnMainThread([self](const engine::TaskOf<bool>&) {
                if (FirebaseManager* me = self.get()) me->ActivationComplete();
            });
            break;
        }
        // Reasons other than these two end here without a further log line.
        case services::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == services::FetchFailureReason::Throttled)
                Debug::Log("Fetch throttled until " + info.throttledEndTime);
            else if (info.lastFetchFailureReason == services::FetchFailureReason::Error)
                Debug::Log("Fetch failed for unknown reason");
            break;
        case services::LastFetchStatus::Pending: Debug::Log("Latest Fetch call still pending."); break;
    }
}

// Copies the activated values first and raises the event afterwards, so listeners already see the
// new numbers in RemoteConfigValues.
void FirebaseManager::ActivationComplete() {
    auto& backend = services::ThirdPartySdks::Current().analytics();
    Debug::Log("Remote data loaded and ready (last fetch time " + backend.Info().fetchTime + ").");
    // The two grace values are copied only when their switch is on, matching the condition under
    // which BuildRemoteDefaults supplies a default. With the switch off the static keeps its
    // earlier value.
    if (settings_.isIntGraceTime) RemoteConfigValues::int_grace_time = backend.GetValue("int_ftue_grace_time").DoubleValue;
    if (settings_.isIntGraceLevel) RemoteConfigValues::int_grace_level = backend.GetValue("int_ftue_grace_level").LongValue;
    RemoteConfigValues::int_sessions_grace = backend.GetValue("int_sessions_grace").DoubleValue;
    RemoteConfigValues::cooldown_between_INTs = backend.GetValue("cooldown_between_INTs").DoubleValue;
    RemoteConfigValues::cooldown_after_RVs = backend.GetValue("cooldown_after_RVs").DoubleValue;
    RemoteConfigValues::show_int_if_fail = backend.GetValue("show_int_if_fail").BooleanValue;
    RemoteConfigValues::int_in_stage = backend.GetValue("int_in_stage").BooleanValue;
    if (OnRemoteConfigValuesReceived.HasListeners()) OnRemoteConfigValuesReceived.Raise();
    // Emptying the list makes each registration good for one call. A listener added after this
    // point waits for another activation.
    OnRemoteConfigValuesReceived.Clear();
}

void FirebaseManager::OnTokenReceived(const std::string&) { Debug::Log("Token received"); }

void FirebaseManager::OnMessageReceived(const services::PushMessage&) { Debug::Log("Notification received"); }

// An empty token skips the whole coroutine, so the SDK version and attribution events are not
// logged either.
void FirebaseManager::StartReport() {
    if (!settings_.adjustTestEventToken.empty()) StartCoroutine(SendAdjustTestEventWithDelay());
}

engine::Routine FirebaseManager::SendAdjustTestEventWithDelay() {
    // The back end is looked up after the wait, so no reference to it is held across the six
    // seconds.
    co_await engine::WaitForSeconds(6.0f);
    auto& sdks = services::ThirdPartySdks::Current();
    auto& backend = sdks.analytics();
    const std::string firebaseTest = backend.GetValue("firebase_test").StringValue;
    const std::string testName = backend.GetValue("test_name").StringValue;
    const std::string testId = backend.GetValue("test_id").StringValue;
    const std::string testParameter = backend.GetValue("test_parameter").StringValue;
    const bool isBaseline = backend.GetValue("is_baseline").BooleanValue;
    const double testValue = backend.GetValue("test_value").DoubleValue;
    // These are the placeholder defaults from BuildRemoteDefaults, so all three must have been
    // replaced remotely before the player counts as part of a test. With test_name "A" and test_id
    // "7" but test_parameter still "grace", the other branch runs. Changing a placeholder there
    // means changing it here too.
    if (testName != "value" && testId != "value" && testParameter != "grace") {
        services::AttributionEvent event(settings_.adjustTestEventToken);
        event.AddCallbackParameter("firebase_test", firebaseTest);
        event.AddCallbackParameter("test_name", testName);
        event.AddCallbackParameter("test_id", testId);
        event.AddCallbackParameter("test_parameter", testParameter);
        event.AddCallbackParameter("is_baseline", engine::TextFormat::Bool(isBaseline));
        event.AddCallbackParameter("test_value", engine::TextFormat::Double(testValue));
        sdks.attribution().TrackEvent(event);
        Debug::Log("Adjust Event Was Sent");
        backend.LogEvent("test_tested");
        Debug::Log("firebase tested event was sent to firebase");
    } else {
        backend.LogEvent("test_not_tested");
        Debug::Log("firebase not tested event was sent to firebase");
    }
    backend.LogEvent(std::string("Tarsk_SDK_version_") + TarskSDKVersion);
    Debug::Log(std::string("Tarsk SDK version: ") + TarskSDKVersion + " event was sent to firebase");
    // With no attribution record yet, nothing is logged about it. A record with a missing or empty
    // campaign counts as organic, and a campaign "Summer" gives "attribution_Summer".
    const auto record = sdks.attribution().GetAttribution();
    if (!record) co_return;
    if (!record->campaign || record->campaign->empty())
        backend.LogEvent("attribution_organic");
    else
        backend.LogEvent("attribution_" + *record->campaign);
}

}  // namespace Pellaro::TarskSDK::Internal::Analytics
