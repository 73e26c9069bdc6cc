#pragma once
// What an ad mediation SDK tells about its ads: the description of a loaded or shown ad,
// the waterfall of networks it asked, and its errors.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

enum class AdErrorCode {
    Unspecified,
    NoFill,
    AdLoadFailed,
    AdDisplayFailed,
    NetworkError,
    NetworkTimeout,
    NoNetwork,
    FullscreenAdAlreadyShowing,
    FullscreenAdNotReady,
};
std::string_view AdErrorCodeName(AdErrorCode code);

enum class AdLoadState { AdLoadNotAttempted, AdLoaded, FailedToLoad };
std::string_view AdLoadStateName(AdLoadState state);

struct NetworkResponse {
    std::string networkName;  // empty when the network is unknown
    AdLoadState adLoadState = AdLoadState::AdLoadNotAttempted;
    long latencyMillis = 0;
    std::optional<std::string> error;  // the error's text form, when the network failed
};

struct WaterfallInfo {
    std::string name;
    std::string testName;
    long latencyMillis = 0;
    std::vector<NetworkResponse> networkResponses;
};

struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "INTER", "REWARDED", "BANNER"
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0;
    std::optional<WaterfallInfo> waterfallInfo;
};

struct AdErrorInfo {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
    std::optional<WaterfallInfo> waterfallInfo;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

enum class AdFormat { Interstitial, Rewarded, Banner };
std::string_view AdFormatName(AdFormat format);  // as the mediation SDK spells it

}  // namespace services
