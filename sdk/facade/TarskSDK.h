#pragma once
// The SDK's static facade for everything that is not an ad: custom events, game-analytics
// level progression, the attribution events of a level's start and end (with the level's ad
// counters), the consent event to attribution, and the rate-us screen. The switches of the
// settings do not stop these; the outside SDKs decide what to do with empty tokens.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/LocalClock.h"
#include "sdk/ads/AdsLevelInfoModel.h"

enum class AnalyticsProvider { Firebase = 0, GameAnalytics = 1 };
enum class LevelStatus { start = 0, fail = 1, complete = 2 };
enum class LevelResult { none = 0, win = 1, fail = 2 };
// Declared for the SDK's users; nothing here uses them.
enum class InterstitialStartTimerType { int_grace_level = 0, int_grace_time = 1 };
enum class UAEventType { Type1 = 0, Type2 = 1, Type3 = 2, Type4 = 3 };
enum class AdjustLevelEventMode { LevelsMode = 0, IdleMode = 1 };

const char* LevelStatusName(LevelStatus status);
const char* LevelResultName(LevelResult result);

class TarskSDK {
public:
    static constexpr const char* Version = "1.3.2";
    static float currentPlayTime;
    // Local time of the last level-start event; none before the first.
    static std::optional<engine::LocalClock::TimePoint> levelStartDateTime;
    static void ResetStatics();

    static void TrackCustomEvent(const std::string& eventName, AnalyticsProvider analyticsProviders);
    static void TrackLevelEvents(LevelStatus eventType, int levelIndex);
    static void SendLevelDataStartEvent(const std::string& leveNumberStart);
    // Play time is measured from the last level-start event; 0 when there was none.
    static void SendLevelDataCompleteEvent(LevelStatus status, const std::optional<std::string>& levelNumber,
                                           LevelResult result, bool if_continue);
    static void SendConsentEventToAdjust(const std::optional<std::string>& consent);
    static void OpenRateUsScreen();
    static std::string StringLineFromList(const std::vector<RewardedVideoData>& data);
};

// Plain records the SDK declares for its users; nothing fills or reads them.
struct ApplePriceTier {
    int tier = 0;
    double value = 0;
};
struct ApplePriceTierMatrix {
    std::vector<ApplePriceTier> tiers;
};
