#pragma once
// The ad mediation SDK the publisher SDK drives: privacy flags, user id and key,
// initialisation, and interstitial, rewarded and banner ad units with load, readiness,
// show and hide. Its callbacks are events raised on the main thread, a frame or more
// after the call that caused them.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "services/AdTypes.h"

namespace services {

// The callbacks of one full-screen format (interstitial or rewarded) or of the banner;
// each carries the ad unit id first.
struct AdFormatCallbacks {
    engine::Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
    engine::Event<const std::string&, const AdErrorInfo&> OnAdLoadFailedEvent;
    engine::Event<const std::string&, const AdErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdClickedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    engine::Event<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;
};

enum class BannerPosition { TopCenter, BottomCenter };

class AdMediation {
public:
    virtual ~AdMediation() = default;

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void SetSdkKey(std::string_view sdkKey) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    engine::Event<> OnSdkInitializedEvent;

    virtual void LoadInterstitial(std::string_view adUnitId) = 0;
    virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;
    virtual void ShowInterstitial(std::string_view adUnitId) = 0;
    virtual void SetInterstitialLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                                    std::string_view value) = 0;
    AdFormatCallbacks Interstitial;

    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    virtual void ShowRewardedAd(std::string_view adUnitId) = 0;
    virtual void SetRewardedAdLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                                  std::string_view value) = 0;
    AdFormatCallbacks Rewarded;

    virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(std::string_view adUnitId, engine::Color color) = 0;
    virtual void SetBannerPlacement(std::string_view adUnitId, std::string_view placement) = 0;
    virtual void SetBannerLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                              std::string_view value) = 0;
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    virtual void HideBanner(std::string_view adUnitId) = 0;
    AdFormatCallbacks Banner;
};

}  // namespace services
