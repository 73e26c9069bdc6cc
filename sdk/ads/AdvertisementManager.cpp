/*
 * Stands between the code that wants ads and the code that shows them: the Show and Hide methods
 * only raise static events, while the readiness checks ask the mediation service directly. Awake
 * loads the settings and subscribes to the remote configuration, whose arrival sets the grace
 * timer; Update counts it down and keeps IsCanShowInterstital current. The state is static, so it
 * outlives the object.
 */
#include "sdk/ads/AdvertisementManager.h"

#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/analytics/RemoteConfigValues.h"
#include "services/ThirdPartySdks.h"

namespace Pellaro::TarskSDK::Internal::Advertisement {

engine::Event<AdCallback, AdCallback, AdCallback> AdvertisementManager::OnShowInterstitialEventHandler;
engine::Event<AdCallback, AdCallback, AdCallback, AdCallback, std::string> AdvertisementManager::OnShowRewardedVideoEventHandler;
engine::Event<> AdvertisementManager::OnShowBannerEventHandler;
engine::Event<> AdvertisementManager::OnHideBannerEventHandler;
AdsLevelInfoModel AdvertisementManager::adsLevelInfoModel;
double AdvertisementManager::InterstitialTimer = 0;
bool AdvertisementManager::IsCanShowInterstital = false;
bool AdvertisementManager::IsBannerActive = false;
TarskSDKSettings AdvertisementManager::settings;

// Drops the listeners along with the values. It also wipes the settings that Awake loads, so after
// a reset they hold defaults until the next Awake.
void AdvertisementManager::ResetStatics() {
    OnShowInterstitialEventHandler.Clear();
    OnShowRewardedVideoEventHandler.Clear();
    OnShowBannerEventHandler.Clear();
    OnHideBannerEventHandler.Clear();
    adsLevelInfoModel = AdsLevelInfoModel{};
    InterstitialTimer = 0;
    IsCanShowInterstital = false;
    IsBannerActive = false;
    settings = TarskSDKSettings{};
}

// Checks neither readiness nor IsCanShowInterstital, and calls none of the callbacks itself; that
// is left to the caller and the listeners.
void AdvertisementManager::ShowInterstitial(AdCallback onStart, AdCallback onFinish, AdCallback onFailed) {
    OnShowInterstitialEventHandler.Raise(std::move(onStart), std::move(onFinish), std::move(onFailed));
}

void AdvertisementManager::ShowRewardedAd(AdCallback onStart, AdCallback onFinish, AdCallback onFailed,
                                          AdCallback onSuccess, const std::string& videoName) {
    OnShowRewardedVideoEventHandler.Raise(std::move(onStart), std::move(onFinish), std::move(onFailed),
                                          std::move(onSuccess), videoName);
}

void AdvertisementManager::ShowBanner() { OnShowBannerEventHandler.Raise(); }
void AdvertisementManager::HideBanner() { OnHideBannerEventHandler.Raise(); }

bool AdvertisementManager::IsInterstitialdAdReady() {
    // With Applovin switched off the mediation service is not touched at all.
    if (!settings.Applovin) return false;
    return services::ThirdPartySdks::Current().mediation().IsInterstitialReady(settings.applovinInterstitialAndroidAdUnit);
}

bool AdvertisementManager::IsRewardedAdReady() {
    if (!settings.Applovin) return false;
    return services::ThirdPartySdks::Current().mediation().IsRewardedAdReady(settings.applovinRewardedVideoAndroidAdUnit);
}

std::string AdvertisementManager::GenerateUserID() {
    std::string id;
    id.reserve(64);
    // Adds one decimal digit per round. This needs Range to leave out its upper bound, as 10 would
    // give ':' instead of a digit.
    for (int i = 0; i < 64; ++i) id += static_cast<char>('0' + engine::Random::Range(0, 10));
    return id;
}

void AdvertisementManager::CalculateInterstitialTimer() {
    // The flag turns true one frame after the timer runs out: from 0.05 s at 0.02 s a frame, three
    // frames bring it to -0.01 with the flag false, and the fourth sets it true. With the grace
    // time switched off, the timer is ignored and interstitials are allowed at once.
    if (settings.isIntGraceTime && InterstitialTimer > 0) {
        InterstitialTimer -= static_cast<double>(engine::Time::deltaTime());
        IsCanShowInterstital = false;
    } else {
        IsCanShowInterstital = true;
    }
}

void AdvertisementManager::Awake() {
    // If no settings can be loaded, the current ones stay in force.
    if (const TarskSDKSettings* loaded = TarskSDKSettings::Load()) settings = *loaded;
    Analytics::FirebaseManager::OnRemoteConfigValuesReceived.Add(this, &AdvertisementManager::OnRemoteConfigValuesReceived);
}

// Starts the grace period from the remote value, so a later arrival sets the timer anew.
void AdvertisementManager::OnRemoteConfigValuesReceived() { SetInterstitialTimer(RemoteConfigValues::int_grace_time); }

void AdvertisementManager::Update() { CalculateInterstitialTimer(); }

}  // namespace Pellaro::TarskSDK::Internal::Advertisement
