/*
 * Turns facade calls into events for the outside SDKs, looked up anew on each call through
 * ThirdPartySdks::Current. Level attribution works as a pair: the start event reports and clears
 * the ad counters and stamps the time, and the complete event measures play time from that stamp.
 * The counters live in AdvertisementManager, so the start event must be sent once per level for
 * them to stay per level. Tokens come from the settings at the time of each call.
 */
#include "sdk/facade/TarskSDK.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "sdk/ads/AdvertisementManager.h"
#include "sdk/settings/TarskSDKSettings.h"
#include "services/ThirdPartySdks.h"

using Pellaro::TarskSDK::Internal::TarskSDKSettings;
using Pellaro::TarskSDK::Internal::Advertisement::AdvertisementManager;

float TarskSDK::currentPlayTime = 0;
std::optional<engine::LocalClock::TimePoint> TarskSDK::levelStartDateTime;

const char* LevelStatusName(LevelStatus status) {
    switch (status) {
        case LevelStatus::start: return "start";
        case LevelStatus::fail: return "fail";
        case LevelStatus::complete: return "complete";
    }
    // Reached only by a value cast from outside the enumerators. Leaving out a default case lets
    // the compiler warn when a new status is not handled.
    return "";
}

const char* LevelResultName(LevelResult result) {
    switch (result) {
        case LevelResult::none: return "none";
        case LevelResult::win: return "win";
        case LevelResult::fail: return "fail";
    }
    return "";
}

void TarskSDK::ResetStatics() {
    currentPlayTime = 0;
    // Until the next start event, complete events report a play time of 0.
    levelStartDateTime.reset();
}

// Each call reaches exactly one provider; sending an event to both takes two calls.
void TarskSDK::TrackCustomEvent(const std::string& eventName, AnalyticsProvider analyticsProviders) {
    auto& sdks = services::ThirdPartySdks::Current();
    switch (analyticsProviders) {
        case AnalyticsProvider::Firebase: sdks.analytics().LogEvent(eventName); break;
        case AnalyticsProvider::GameAnalytics: sdks.gameAnalytics().AddDesignEvent(eventName); break;
    }
}

void TarskSDK::TrackLevelEvents(LevelStatus eventType, int levelIndex) {
    // Padding to four digits keeps ids in level order when sorted as text: level 7 becomes
    // "level0007" and level 12 "level0012".
    const std::string id = "level" + engine::TextFormat::ZeroPadded(levelIndex, 4);
    auto& ga = services::ThirdPartySdks::Current().gameAnalytics();
    switch (eventType) {
        case LevelStatus::start: ga.AddProgressionEvent(services::ProgressionStatus::Start, id); break;
        case LevelStatus::fail: ga.AddProgressionEvent(services::ProgressionStatus::Fail, id); break;
        case LevelStatus::complete: ga.AddProgressionEvent(services::ProgressionStatus::Complete, id); break;
    }
}

// Builds a readable line for one event parameter, and "none" for an empty list. One video "Double"
// called twice, shown once and completed once gives "[{rewardedVideoName: Double,
// rewardedVideoCalled: 2, rewardedVideoShow: 1, rewardedVideoComplete: 1}]".
std::string TarskSDK::StringLineFromList(const std::vector<RewardedVideoData>& data) {
    if (data.empty()) return "none";
    std::string text = "[";
    for (const auto& d : data) {
        text += "{rewardedVideoName: " + d.rewardedVideoName + ", rewardedVideoCalled: " +
                std::to_string(d.rewardedVideoCalled) + ", " + "rewardedVideoShow: " + std::to_string(d.rewardedVideoShow) +
                ", " + "rewardedVideoComplete: " + std::to_string(d.rewardedVideoComplete) + "}";
    }
    return text + "]";
}

namespace {
// Returns a copy and never fails: without an asset the tokens are empty and the event is still
// passed to attribution.
TarskSDKSettings LoadedSettings() {
    const TarskSDKSettings* s = TarskSDKSettings::Load();
    return s != nullptr ? *s : TarskSDKSettings{};
}
}  // namespace

void TarskSDK::SendLevelDataStartEvent(const std::string& leveNumberStart) {
    const TarskSDKSettings settings = LoadedSettings();
    // A reference to the shared counters, not a copy, so every read of it has to come before the
    // reset below.
    const AdsLevelInfoModel& level = AdvertisementManager::adsLevelInfoModel;
    services::AttributionEvent event(settings.adjustLevelDataStartEventToken);
    event.AddCallbackParameter("level_number_start", leveNumberStart);
    event.AddCallbackParameter("interstitialCalled", std::to_string(level.interstitialCalled));
    event.AddCallbackParameter("interstitialsShow", std::to_string(level.interstitialsShow));
    event.AddCallbackParameter("interstitialsComplete", std::to_string(level.interstitialsComplete));
    event.AddCallbackParameter("rewardedVideoData", StringLineFromList(level.rewardedVideoData));
    services::ThirdPartySdks::Current().attribution().TrackEvent(event);
    // Starts the count for the new level. The event just sent therefore carries the ads counted
    // since the previous start event; resetting earlier would send zeros.
    AdvertisementManager::adsLevelInfoModel = AdsLevelInfoModel{};
    levelStartDateTime = engine::LocalClock::Now();
    engine::Debug::Log("Ads level event was sent");
}

void TarskSDK::SendLevelDataCompleteEvent(LevelStatus status, const std::optional<std::string>& levelNumber,
                                          LevelResult result, bool if_continue) {
    const TarskSDKSettings settings = LoadedSettings();
    // Local time can be set back during a level, so the absolute value keeps the result from going
    // negative. The stamp is not cleared here: after a start at 10:00:00, a fail at 10:00:40
    // reports 40 seconds and a complete at 10:01:30 reports 90.
    const double playtime =
        levelStartDateTime ? std::fabs(engine::LocalClock::SecondsBetween(*levelStartDateTime, engine::LocalClock::Now())) : 0.0;
    services::AttributionEvent event(settings.adjustLevelDataCompleteEventToken);
    event.AddCallbackParameter("status", LevelStatusName(status));
    // An absent level number is sent as an empty text, so the parameter is present in every
    // complete event.
    event.AddCallbackParameter("level_number_end", levelNumber.value_or(""));
    event.AddCallbackParameter("result", LevelResultName(result));
    event.AddCallbackParameter("level_playtime", engine::TextFormat::Double(playtime));
    event.AddCallbackParameter("if_continue", engine::TextFormat::Bool(if_continue));
    services::ThirdPartySdks::Current().attribution().TrackEvent(event);
}

void TarskSDK::SendConsentEventToAdjust(const std::optional<std::string>& consent) {
    const TarskSDKSettings settings = LoadedSettings();
    services::AttributionEvent event(settings.adjustConsentToken);
    // An absent consent and an empty one look the same in the event.
    event.AddCallbackParameter("consent", consent.value_or(""));
    services::ThirdPartySdks::Current().attribution().TrackEvent(event);
}

void TarskSDK::OpenRateUsScreen() {
    engine::Template view = engine::Resources::LoadTemplate("TarskSDK/Views/RateUsView");
    if (!view.valid()) return;  // logged by the resources
    // No handle is kept, because RateUsView destroys its own game object when it closes.
    engine::Instantiate(view, engine::Vector3::zero(), engine::Quaternion::identity());
}
