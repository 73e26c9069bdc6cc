/*
 * Turns the ad enumerators into text, one switch per enum, as views of string literals, so a
 * result stays valid for the whole run and needs no allocation.
 */
#include "services/AdTypes.h"

namespace services {

std::string_view AdErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified: return "Unspecified";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::AdLoadFailed: return "AdLoadFailed";
        case AdErrorCode::AdDisplayFailed: return "AdDisplayFailed";
        case AdErrorCode::NetworkError: return "NetworkError";
        case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
        case AdErrorCode::NoNetwork: return "NoNetwork";
        case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case AdErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. With no
    // default case in the switch, a compiler can warn when a new enumerator lacks a name.
    return "Unspecified";
}

std::string_view AdLoadStateName(AdLoadState state) {
    switch (state) {
        case AdLoadState::AdLoadNotAttempted: return "AdLoadNotAttempted";
        case AdLoadState::AdLoaded: return "AdLoaded";
        case AdLoadState::FailedToLoad: return "FailedToLoad";
    }
    return "AdLoadNotAttempted";
}

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
    }
    return "INTER";
}

}  // namespace services
