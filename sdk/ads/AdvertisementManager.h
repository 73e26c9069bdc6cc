#pragma once
// The ad side of the SDK as the rest of the program sees it: a static facade (show an
// interstitial or a rewarded ad, show or hide the banner, readiness), decoupled from the
// mediation wrapper by static events the wrapper joins; the per-level ad counters; and the
// interstitial gate: a grace period once remote values arrive and cooldowns after each
// interstitial and rewarded ad, during which interstitials are refused.
//
// The statics live for the run; ResetStatics puts them back to their start values (a new
// run, e.g. a test world).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "sdk/ads/AdsLevelInfoModel.h"
#include "sdk/settings/TarskSDKSettings.h"

namespace Pellaro::TarskSDK::Internal::Advertisement {

using AdCallback = std::function<void()>;

class AdvertisementManager : public engine::MonoBehaviour {
public:
    // --- static facade --------------------------------------------------------------
    // Any callback may be empty. With no handler joined (mediation off or not started)
    // these do nothing and no callback runs.
    static void ShowInterstitial(AdCallback onStart, AdCallback onFinish, AdCallback onFailed);
    static void ShowRewardedAd(AdCallback onStart, AdCallback onFinish, AdCallback onFailed, AdCallback onSuccess,
                               const std::string& videoName);
    static void ShowBanner();
    static void HideBanner();
    // False when mediation is switched off; otherwise the mediation SDK's readiness.
    static bool IsInterstitialdAdReady();
    static bool IsRewardedAdReady();

    static engine::Event<AdCallback, AdCallback, AdCallback> OnShowInterstitialEventHandler;
    static engine::Event<AdCallback, AdCallback, AdCallback, AdCallback, std::string> OnShowRewardedVideoEventHandler;
    static engine::Event<> OnShowBannerEventHandler;
    static engine::Event<> OnHideBannerEventHandler;

    static AdsLevelInfoModel adsLevelInfoModel;
    static double InterstitialTimer;
    static bool IsCanShowInterstital;
    static bool IsBannerActive;
    // A copy of the settings asset, taken when the component is created.
    static TarskSDKSettings settings;

    static void ResetStatics();

    // --- for the wrapper --------------------------------------------------------------
    static void SetInterstitialTimer(double time) { InterstitialTimer = time; }
    static void SetIsBannerActive(bool isActive) { IsBannerActive = isActive; }
    // 64 decimal digits drawn from the engine's shared generator, first draw first.
    static std::string GenerateUserID();
    // The per-frame gate step.
    static void CalculateInterstitialTimer();

    void Awake() override;
    void Update() override;

protected:
    // Callbacks to run when the ad being shown closes, each with the show that added it,
    // and the one to run on a reward.
    struct FinishCallback {
        int show = 0;
        AdCallback callback;
    };
    std::vector<FinishCallback> OnFinishAdEventHandler;
    AdCallback OnFinishRewardedVideoWithSuccessEventHandler;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;

private:
    void OnRemoteConfigValuesReceived();
};

}  // namespace Pellaro::TarskSDK::Internal::Advertisement
