// The show flows of the mediation wrapper and what it reports about shown ads.
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "sdk/ads/ApplovinManager.h"
#include "sdk/analytics/RemoteConfigValues.h"
#include "services/ThirdPartySdks.h"

namespace Pellaro::TarskSDK::Internal::Applovin {

using engine::Debug;
using services::AdInfo;

namespace {

// Local to this file through the unnamed namespace, so it does not clash with the helper of the
// same name beside the load code.
void Call(const AdCallback& callback) {
    if (callback) callback();
}

void SendAnalyticsEvent(const char* name) { services::ThirdPartySdks::Current().analytics().LogEvent(name); }

}  // namespace

// Returns a pointer into the vector, or null for a name not asked for yet. Adding an entry may
// move the storage, so the pointer must not be kept across a push_back or a callback.
RewardedVideoData* ApplovinManager::CheckAdsLevelRVInfo(const std::string& rvName) {
    for (auto& entry : adsLevelInfoModel.rewardedVideoData)
        if (entry.rewardedVideoName == rvName) return &entry;
    return nullptr;
}

void ApplovinManager::ShowInterstitial(AdCallback onStart, AdCallback onFinish, AdCallback onFailed) {
    // Counts requests, including those refused below; interstitialsShow counts the ones passed on
    // to the SDK.
    ++adsLevelInfoModel.interstitialCalled;
    SendAnalyticsEvent("interstitialCalled");
    services::AdMediation& mediation = Mediation();
    // Both conditions are needed: a loaded ad is still refused while the gate is closed, and the
    // caller then gets onFailed.
    if (mediation.IsInterstitialReady(interstitialAdUnitId_) && IsCanShowInterstital) {
        // The same id marks the finish callback and the show record, which lets DisplayFailed
        // remove exactly what this show added.
        const int show = ++nextShow_;
        Call(onStart);
        // The callbacks are stored before the SDK is asked to show, so a close or failure reported
        // from within that call already finds them.
        OnFinishAdEventHandler.push_back({show, std::move(onFinish)});
        showing_[kInterstitialShow] = Show{show, std::move(onFailed)};
        mediation.ShowInterstitial(interstitialAdUnitId_);
        ++adsLevelInfoModel.interstitialsShow;
        Debug::Log("Showing Interstitial");
        SendAnalyticsEvent("interstitialFilled");
        if (lastLoadedInterstitial_) SendAdjustRevenueData(*lastLoadedInterstitial_, "interstitialStarted");
    } else {
        Call(onFailed);
    }
    Debug::Log("is CanShow Interstital - " + engine::TextFormat::Bool(IsCanShowInterstital));
}

void ApplovinManager::RunFinishCallbacks() {
    std::vector<FinishCallback> taken;
    // Looping over the local list also keeps the iteration valid when a callback adds to the
    // member list.
    taken.swap(OnFinishAdEventHandler);
    for (const auto& f : taken) Call(f.callback);
}

void ApplovinManager::OnInterstitialHidden(const std::string&, const AdInfo& ad) {
    Debug::Log("Interstitial dismissed");
    // The show is over, so a later display failure must not find its onFailed.
    showing_[kInterstitialShow].reset();
    RunFinishCallbacks();
    ++adsLevelInfoModel.interstitialsComplete;
    SendAnalyticsEvent("interstitialClosed");
    // The cooldown starts at the close, so the time the ad spent on screen does not count towards
    // it.
    SetInterstitialTimer(RemoteConfigValues::cooldown_between_INTs);
    LoadInterstitial();
    SendAdjustRevenueData(ad, "interstitialClosed");
}

void ApplovinManager::ShowRewardedAd(AdCallback onStart, AdCallback onFinish, AdCallback onFailed, AdCallback onSuccess,
                                     std::string videoName) {
    // The reward event does not say which placement was shown, so the name is kept for
    // OnRewardedReceivedReward.
    lastRewardedVideoName_ = videoName;
    SendAnalyticsEvent("rewardedCall");
    // The first request for a name creates its entry with the call already counted, as 1, 0, 0;
    // later requests raise that count.
    if (RewardedVideoData* entry = CheckAdsLevelRVInfo(videoName))
        ++entry->rewardedVideoCalled;
    else
        adsLevelInfoModel.rewardedVideoData.push_back({videoName, 1, 0, 0});
    services::AdMediation& mediation = Mediation();
    // The interstitial gate is not consulted here: a rewarded ad needs only to be ready.
    if (mediation.IsRewardedAdReady(rewardedAdUnitId_)) {
        const int show = ++nextShow_;
        // Clears what the previous rewarded ad left behind. A reward told after its close leaves
        // rewardReceived_ true, and a close without a reward leaves awaitingLateReward_ filled;
        // either would be credited to this show.
        rewardReceived_ = false;
        awaitingLateReward_.reset();
        Call(onStart);
        OnFinishAdEventHandler.push_back({show, std::move(onFinish)});
        OnFinishRewardedVideoWithSuccessEventHandler = std::move(onSuccess);
        showing_[kRewardedShow] = Show{show, std::move(onFailed)};
        // Looked up again: onStart may have asked for other placements.
        if (RewardedVideoData* entry = CheckAdsLevelRVInfo(videoName)) ++entry->rewardedVideoShow;
        Debug::Log("Showing rewarded ad");
        mediation.ShowRewardedAd(rewardedAdUnitId_);
        if (lastLoadedRewarded_) SendAdjustRevenueData(*lastLoadedRewarded_, "rewardedVideoStart");
        SendAnalyticsEvent("rewardedFilled");
    } else {
        Call(onFailed);
        Debug::Log("Rewarded Ad not ready");
    }
}

void ApplovinManager::OnRewardedDisplayed(const std::string&, const AdInfo&) { Debug::Log("Rewarded ad displayed"); }

void ApplovinManager::OnRewardedClicked(const std::string&, const AdInfo&) {
    Debug::Log("Rewarded ad clicked");
    SendAnalyticsEvent("rewardedVideoClicked");
}

// Completes the report together with OnRewardedHidden, whichever comes first. If the reward does,
// rewardReceived_ is set and the close sends the record. If the close does, it stores its ad in
// awaitingLateReward_ and the record goes out from here.
void ApplovinManager::OnRewardedReceivedReward(const std::string&, const services::AdReward&, const AdInfo&) {
    Debug::Log("Rewarded ad received reward");
    AdCallback success;
    // Taken out before it runs, so a repeated reward event cannot run it twice and a callback that
    // starts another rewarded show does not lose the new one.
    success.swap(OnFinishRewardedVideoWithSuccessEventHandler);
    Call(success);
    if (RewardedVideoData* entry = CheckAdsLevelRVInfo(lastRewardedVideoName_)) ++entry->rewardedVideoComplete;
    rewardReceived_ = true;
    // The SDK may close the ad before it tells of the reward.
    if (awaitingLateReward_) {
        const AdInfo closed = *awaitingLateReward_;
        awaitingLateReward_.reset();
        SendAdjustRevenueData(closed, "rewardedVideoComplete");
        SendAnalyticsEvent("rewardedVideoRewardGranted");
    }
}

void ApplovinManager::OnRewardedHidden(const std::string&, const AdInfo& ad) {
    Debug::Log("Rewarded ad dismissed");
    showing_[kRewardedShow].reset();
    // The next ad is requested before the finish callbacks run, so their work does not delay the
    // load.
    LoadRewardedAd();
    RunFinishCallbacks();
    SetInterstitialTimer(RemoteConfigValues::cooldown_after_RVs);
    if (rewardReceived_) {
        rewardReceived_ = false;
        SendAdjustRevenueData(ad, "rewardedVideoComplete");
        SendAnalyticsEvent("rewardedVideoRewardGranted");
    } else {
        // No reward so far. The ad waits here until the reward arrives or the next rewarded show
        // discards it, in which case no completion is reported.
        awaitingLateReward_ = ad;
    }
}

void ApplovinManager::OnInterstitialRevenuePaid(const std::string&, const AdInfo& ad) {
    Debug::Log("Interstitial revenue paid");
    TrackAdRevenue(ad);
}
void ApplovinManager::OnRewardedRevenuePaid(const std::string&, const AdInfo& ad) {
    Debug::Log("Rewarded ad revenue paid");
    TrackAdRevenue(ad);
}
void ApplovinManager::OnBannerRevenuePaid(const std::string&, const AdInfo& ad) {
    Debug::Log("Banner ad revenue paid");
    TrackAdRevenue(ad);
}

namespace {

// Fills the fields common to both kinds of attribution record and leaves revenue untouched, so
// that only TrackAdRevenue sets it.
services::AdRevenueRecord RecordOf(const AdInfo& ad) {
    services::AdRevenueRecord record;
    record.source = "applovin_max_sdk";
    record.currency = "USD";
    record.network = ad.networkName;
    record.adUnit = ad.adUnitIdentifier;
    record.placement = ad.placement;
    return record;
}

}  // namespace

void ApplovinManager::SendAdjustRevenueData(const AdInfo& adInfo, const std::string& conditionName) {
    if (!settings.AdjustAdvanced) return;
    services::AdRevenueRecord record = RecordOf(adInfo);  // no revenue: it is reported once, when paid
    // The condition is what tells start, close and completion records apart, since their other
    // fields come from the ad alone.
    record.AddCallbackParameter("condition", conditionName);
    services::ThirdPartySdks::Current().attribution().TrackAdRevenue(record);
}

// Reports one paid impression to up to three places: analytics and attribution each depend on
// their own setting, while the social SDK is told regardless.
void ApplovinManager::TrackAdRevenue(const AdInfo& adInfo) {
    auto& sdks = services::ThirdPartySdks::Current();
    if (settings.Firebase) {
        sdks.analytics().LogEvent("ad_impression", {{"ad_platform", std::string("Applovin")},
                                                    {"ad_unit_name", adInfo.adUnitIdentifier},
                                                    {"ad_format", adInfo.adFormat},
                                                    {"ad_source", adInfo.networkName},
                                                    {"currency", std::string("USD")},
                                                    {"value", adInfo.revenue}});
    }
    if (settings.AdjustAdvanced) {
        services::AdRevenueRecord record = RecordOf(adInfo);
        record.revenue = adInfo.revenue;
        sdks.attribution().TrackAdRevenue(record);
    }
    // The ad format serves as the event name, and the revenue is narrowed from double to float for
    // this call.
    sdks.social().LogAppEvent(adInfo.adFormat, static_cast<float>(adInfo.revenue));
}

}  // namespace Pellaro::TarskSDK::Internal::Applovin
