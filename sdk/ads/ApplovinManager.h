#pragma once
// The mediation wrapper on the SDK's root object. On its first frame it takes its ids from
// the settings, starts header bidding when it is on, hands the mediation SDK its privacy
// flags, a fresh user id and the key, initialises it and joins the facade's events. Once
// mediation is initialised it sets up the interstitial, rewarded and banner formats and
// makes the first load of each (the first through header bidding when it is on). A failed
// load is retried by name after 2^min(6, failures in a row) seconds; a display failure ends
// that show with its failure callback and reloads at once. The show flows count per level,
// send analytics events and attribution records, and re-arm the interstitial cooldowns.
//
// Where this differs from a plain reading of the SDK's own contract, on purpose:
// - a header bid that has not answered within settings.amazonBidTimeoutSeconds no longer
//   holds the first load back: the load goes ahead without it and the late answer is dropped;
// - a display failure runs that show's failure callback and drops its finish callbacks,
//   instead of leaving them for some later, unrelated close;
// - "rewardedVideoRewardGranted" and the rewarded close record go only when a reward came;
// - start records describe the last loaded ad of the format shown, and none is sent when no
//   ad of that format has loaded;
// - one revenue record per impression, from revenue paid: start and close records carry
//   no revenue;
// - callback lists are taken and cleared before they run, so a callback that starts
//   another show keeps what that show adds;
// - the consent flag handed to mediation is the consent record's (ConsentFlag), not a
//   constant; until a consent flow says otherwise it is true.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "sdk/ads/AdvertisementManager.h"
#include "services/AdTypes.h"

namespace services {
class AdMediation;
}

namespace Pellaro::TarskSDK::Internal::Applovin {

using Advertisement::AdCallback;

class ApplovinManager : public Advertisement::AdvertisementManager {
public:
    // Whether the user consents, as the consent manager last decided; read on the first
    // frame when the privacy flags are handed over.
    static std::function<bool()> ConsentFlag;

    void Awake() override;
    void Start() override;

    // Plain loads, also called by name after a delay.
    void LoadInterstitial();
    void LoadRewardedAd();
    // First loads through header bidding.
    void RequestInterstitialLAd();
    void RequestAmazonRewardedAd();
    void RequestBanner();
    void CreateMaxBannerAd();

    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();

    // Facade handlers.
    void ShowInterstitial(AdCallback onStart, AdCallback onFinish, AdCallback onFailed);
    void ShowRewardedAd(AdCallback onStart, AdCallback onFinish, AdCallback onFailed, AdCallback onSuccess,
                        std::string videoName);
    void ShowBanner();
    void HideBanner();

    // Nothing shows the loading view.
    void OpenLoadingScreen() {}
    void CloseLoadingScreen() {}

    // For tests and the facade.
    const std::string& interstitialAdUnitId() const { return interstitialAdUnitId_; }
    const std::string& rewardedAdUnitId() const { return rewardedAdUnitId_; }
    const std::string& bannerAdUnitId() const { return bannerAdUnitId_; }
    int interstitialRetries() const { return interstitialRetryAttempt; }
    int rewardedRetries() const { return rewardedRetryAttempt; }
    const std::string& lastRewardedVideoName() const { return lastRewardedVideoName_; }
    bool IsInterstitialsFirstLoad() const { return isInterstitialsFirstLoad_; }
    bool IsRewardedFirstLoad() const { return isRewardedFirstLoad_; }

private:
    enum class Format { Interstitial, Rewarded };
    struct Show {
        int id = 0;
        AdCallback onFailed;
    };
    struct PendingBid {
        bool pending = false;
        int generation = 0;
    };

    services::AdMediation& Mediation() const;
    void OnSdkInitialized();

    // Mediation callbacks.
    void OnInterstitialLoaded(const std::string& unit, const services::AdInfo& ad);
    void OnInterstitialLoadFailed(const std::string& unit, const services::AdErrorInfo& error);
    void OnInterstitialDisplayFailed(const std::string& unit, const services::AdErrorInfo& error, const services::AdInfo& ad);
    void OnInterstitialHidden(const std::string& unit, const services::AdInfo& ad);
    void OnInterstitialRevenuePaid(const std::string& unit, const services::AdInfo& ad);
    void OnRewardedLoaded(const std::string& unit, const services::AdInfo& ad);
    void OnRewardedLoadFailed(const std::string& unit, const services::AdErrorInfo& error);
    void OnRewardedDisplayFailed(const std::string& unit, const services::AdErrorInfo& error, const services::AdInfo& ad);
    void OnRewardedDisplayed(const std::string& unit, const services::AdInfo& ad);
    void OnRewardedClicked(const std::string& unit, const services::AdInfo& ad);
    void OnRewardedHidden(const std::string& unit, const services::AdInfo& ad);
    void OnRewardedReceivedReward(const std::string& unit, const services::AdReward& reward, const services::AdInfo& ad);
    void OnRewardedRevenuePaid(const std::string& unit, const services::AdInfo& ad);
    void OnBannerLoaded(const std::string& unit, const services::AdInfo& ad);
    void OnBannerLoadFailed(const std::string& unit, const services::AdErrorInfo& error);
    void OnBannerClicked(const std::string& unit, const services::AdInfo& ad);
    void OnBannerRevenuePaid(const std::string& unit, const services::AdInfo& ad);

    void LoadFailed(Format format, const services::AdErrorInfo& error);
    void DisplayFailed(Format format, const services::AdErrorInfo& error);
    void RunFinishCallbacks();
    // Sends the bid for a first load, and the load at the bid's answer or its time-out.
    void BidThenLoad(PendingBid& bid, const char* what, std::function<void(std::function<void()>)> request,
                     std::function<void()> load);

    void SendAdjustRevenueData(const services::AdInfo& adInfo, const std::string& conditionName);
    void TrackAdRevenue(const services::AdInfo& adInfo);
    RewardedVideoData* CheckAdsLevelRVInfo(const std::string& rvName);

    engine::Template loadingViewTemplate_;
    std::string maxSdkKey_;
    std::string interstitialAdUnitId_;
    std::string rewardedAdUnitId_;
    std::string bannerAdUnitId_;
    std::string amazonAppId_;
    std::string amazonInterstitialSlotID_;
    std::string amazonRewardedVideoSlotID_;
    std::string amazonBannerSlotID_;
    std::string lastRewardedVideoName_;
    std::optional<services::AdInfo> lastLoadedInterstitial_;
    std::optional<services::AdInfo> lastLoadedRewarded_;
    bool isInterstitialsFirstLoad_ = true;
    bool isRewardedFirstLoad_ = true;
    PendingBid interstitialBid_;
    PendingBid rewardedBid_;
    PendingBid bannerBid_;

    // The show in progress per full-screen format.
    static constexpr int kInterstitialShow = 0;
    static constexpr int kRewardedShow = 1;
    std::optional<Show> showing_[2];
    int nextShow_ = 0;
    bool rewardReceived_ = false;
    // A rewarded ad closed before its reward was told: the close to report if it comes.
    std::optional<services::AdInfo> awaitingLateReward_;
};

}  // namespace Pellaro::TarskSDK::Internal::Applovin
