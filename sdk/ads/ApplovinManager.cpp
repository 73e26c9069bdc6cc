/*
 * Gets mediation running and keeps ads loaded for the three formats, turning load and display
 * failures into new loads. Start copies the settings, hands over the privacy flags and key, and
 * asks the SDK to initialise; OnSdkInitialized then subscribes to each format's events before
 * asking for its first ad. With bidding on, that first load passes through BidThenLoad, where the
 * bid's answer and a timer compete to start it. The retry counters, the last loaded ads and the
 * records of running shows are shared with the show flows, so a successful load resets a counter
 * and a display failure ends a record.
 */
#include "sdk/ads/ApplovinManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "engine/time/RoutineWaits.h"
#include "services/ThirdPartySdks.h"
#include "sdk/ads/AdWaterfallLog.h"
#include "sdk/analytics/RemoteConfigValues.h"

namespace Pellaro::TarskSDK::Internal::Applovin {

using engine::Debug;
using services::AdErrorCodeName;
using services::AdErrorInfo;
using services::AdInfo;

// Empty until someone assigns it, so Start tests it before calling; an assignment made after Start
// has run no longer reaches mediation.
std::function<bool()> ApplovinManager::ConsentFlag;

namespace {

// Calling an empty std::function throws, and callers may leave out any callback, hence the test.
void Call(const AdCallback& callback) {
    if (callback) callback();
}

using ExtraSetter = void (services::AdMediation::*)(std::string_view, std::string_view, std::string_view);

// A bid's answer, response or error, is attached to the unit as a local extra; then `go`.
std::pair<services::BidSucceeded, services::BidFailed> AttachAnswerTo(std::string unit, ExtraSetter set,
                                                                      std::function<void()> go) {
    // Both lambdas hold their data by value, because an answer may arrive long after the function
    // that asked for the bid has returned. The services are looked up again at that moment.
    return {[unit, set, go](const services::BidResponse& r) {
                (services::ThirdPartySdks::Current().mediation().*set)(unit, "amazon_ad_response", r.payload);
                // The extra has to be attached first: go starts the load that is meant to carry
                // it.
                go();
            },
            [unit, set, go](const services::BidError& e) {
                (services::ThirdPartySdks::Current().mediation().*set)(unit, "amazon_ad_error", e.payload);
                // A refused bid also leads to the load, so a bidding error costs the bid but not
                // the ad.
                go();
            }};
}

}  // namespace

services::AdMediation& ApplovinManager::Mediation() const { return services::ThirdPartySdks::Current().mediation(); }

void ApplovinManager::Awake() {
    AdvertisementManager::Awake();
    // These names must match the strings LoadFailed passes to Invoke. They are registered before
    // Start, so they exist before the first load can fail.
    RegisterMethod("LoadInterstitial", &ApplovinManager::LoadInterstitial);
    RegisterMethod("LoadRewardedAd", &ApplovinManager::LoadRewardedAd);
}

void ApplovinManager::Start() {
    loadingViewTemplate_ = engine::Templates::Find("TarskSDK/Views/LoadingView");
    // With mediation off the component removes itself before joining any facade event. The return
    // matters as much as the Destroy, since nothing below may run in that case.
    if (!settings.Applovin) {
        engine::Destroy(this);
        return;
    }
    maxSdkKey_ = settings.maxSDKKey;
    // The bidding ids stay empty when this flag is off; the request methods that use them are
    // chosen by the same flag later on.
    if (settings.Amazon) {
        amazonAppId_ = settings.amazonAndroidAppId;
        amazonInterstitialSlotID_ = settings.AmazonAndroidInterstitialSlotID;
        amazonRewardedVideoSlotID_ = settings.AmazonAndroidRewardedVideoSlotID;
        amazonBannerSlotID_ = settings.AmazonAndroidBannerSlotID;
        auto& bidding = services::ThirdPartySdks::Current().headerBidding();
        bidding.Initialize(amazonAppId_);
        bidding.SetMediationNetwork("MAX");
    }
    interstitialAdUnitId_ = settings.applovinInterstitialAndroidAdUnit;
    rewardedAdUnitId_ = settings.applovinRewardedVideoAndroidAdUnit;
    bannerAdUnitId_ = settings.applovinBannerAndroidAdUnit;

    services::AdMediation& mediation = Mediation();
    // Consent, privacy flags, user id and key are all set before InitializeSdk, so the SDK has
    // them from its first step.
    mediation.SetHasUserConsent(ConsentFlag ? ConsentFlag() : true);
    mediation.SetIsAgeRestrictedUser(false);
    mediation.SetDoNotSell(true);
    // Joined before InitializeSdk so that an initialisation finishing at once is not missed.
    mediation.OnSdkInitializedEvent.Add(this, &ApplovinManager::OnSdkInitialized);
    mediation.SetUserId(GenerateUserID());
    mediation.SetSdkKey(maxSdkKey_);
    mediation.InitializeSdk();

    // From here on the static facade reaches this object. A show requested before its ad has
    // loaded is answered with its failure callback.
    OnShowRewardedVideoEventHandler.Add(this, &ApplovinManager::ShowRewardedAd);
    OnShowInterstitialEventHandler.Add(this, &ApplovinManager::ShowInterstitial);
    OnShowBannerEventHandler.Add(this, &ApplovinManager::ShowBanner);
    OnHideBannerEventHandler.Add(this, &ApplovinManager::HideBanner);
}

void ApplovinManager::OnSdkInitialized() {
    Debug::Log("MAX SDK Initialized");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
}

// --- format set-up --------------------------------------------------------------------------

void ApplovinManager::InitializeInterstitialAds() {
    // The handlers are joined before the first load so that its result, however quickly it comes,
    // finds a listener.
    auto& cb = Mediation().Interstitial;
    cb.OnAdLoadedEvent.Add(this, &ApplovinManager::OnInterstitialLoaded);
    cb.OnAdLoadFailedEvent.Add(this, &ApplovinManager::OnInterstitialLoadFailed);
    cb.OnAdDisplayFailedEvent.Add(this, &ApplovinManager::OnInterstitialDisplayFailed);
    cb.OnAdHiddenEvent.Add(this, &ApplovinManager::OnInterstitialHidden);
    cb.OnAdRevenuePaidEvent.Add(this, &ApplovinManager::OnInterstitialRevenuePaid);
    if (settings.Amazon)
        RequestInterstitialLAd();
    else
        LoadInterstitial();
}

void ApplovinManager::InitializeRewardedAds() {
    auto& cb = Mediation().Rewarded;
    cb.OnAdLoadedEvent.Add(this, &ApplovinManager::OnRewardedLoaded);
    cb.OnAdLoadFailedEvent.Add(this, &ApplovinManager::OnRewardedLoadFailed);
    cb.OnAdDisplayFailedEvent.Add(this, &ApplovinManager::OnRewardedDisplayFailed);
    cb.OnAdDisplayedEvent.Add(this, &ApplovinManager::OnRewardedDisplayed);
    cb.OnAdClickedEvent.Add(this, &ApplovinManager::OnRewardedClicked);
    cb.OnAdHiddenEvent.Add(this, &ApplovinManager::OnRewardedHidden);
    // The reward and the close are separate events and may come in either order; their two
    // handlers settle that between them.
    cb.OnAdReceivedRewardEvent.Add(this, &ApplovinManager::OnRewardedReceivedReward);
    cb.OnAdRevenuePaidEvent.Add(this, &ApplovinManager::OnRewardedRevenuePaid);
    if (settings.Amazon)
        RequestAmazonRewardedAd();
    else
        LoadRewardedAd();
}

void ApplovinManager::InitializeBannerAds() {
    auto& cb = Mediation().Banner;
    cb.OnAdLoadedEvent.Add(this, &ApplovinManager::OnBannerLoaded);
    cb.OnAdLoadFailedEvent.Add(this, &ApplovinManager::OnBannerLoadFailed);
    cb.OnAdClickedEvent.Add(this, &ApplovinManager::OnBannerClicked);
    cb.OnAdRevenuePaidEvent.Add(this, &ApplovinManager::OnBannerRevenuePaid);
    // Without a banner unit no banner is created or coloured; the handlers joined above simply
    // stay idle.
    if (bannerAdUnitId_.empty()) return;
    if (settings.Amazon)
        RequestBanner();
    else
        Mediation().CreateBanner(bannerAdUnitId_, services::BannerPosition::BottomCenter);
    Mediation().SetBannerBackgroundColor(bannerAdUnitId_, engine::Color(0, 0, 0, 1));
}

// --- loads ---------------------------------------------------------------------------------------

void ApplovinManager::LoadInterstitial() {
    // The result comes back through OnInterstitialLoaded or OnInterstitialLoadFailed. Besides the
    // first load, this runs after a close, after a display failure and, by name, after a retry
    // delay.
    Debug::Log("Loading Interstitial");
    Mediation().LoadInterstitial(interstitialAdUnitId_);
}

void ApplovinManager::LoadRewardedAd() {
    Debug::Log("Loading rewarded ad");
    Mediation().LoadRewardedAd(rewardedAdUnitId_);
}

// Gives request a go callback that starts load, then starts a timer that calls the same go. The
// pending flag lets one of them through, and the generation ties go to its own bid. For example,
// bid 1 times out after 3 s, clears pending and loads; its answer at 5 s finds pending false and
// returns. Had bid 2 started in between, pending would be true again, but generation 1 would not
// match 2, so the old answer would still be dropped.
void ApplovinManager::BidThenLoad(PendingBid& bid, const char* what,
                                  std::function<void(std::function<void()>)> request, std::function<void()> load) {
    const int generation = ++bid.generation;
    bid.pending = true;
    // The bidding SDK may hold go longer than this component lives. self is tested before slot is
    // read, because slot points at a member of the component.
    engine::Ref<ApplovinManager> self(this);
    PendingBid* slot = &bid;
    // Whichever comes first, the answer or the time-out, makes the load; the other is dropped.
    auto go = [self, slot, generation, load] {
        if (!self || !slot->pending || slot->generation != generation) return;
        // Cleared before load runs, so another call of go, even one made from inside load, does
        // nothing.
        slot->pending = false;
        load();
    };
    // request may call go before it returns; pending is then already false and no timer is needed.
    request(go);
    if (!bid.pending) return;  // answered at once
    // A zero or negative setting falls back to 3 seconds.
    const double timeout = settings.amazonBidTimeoutSeconds > 0 ? settings.amazonBidTimeoutSeconds : 3.0;
    const std::string name(what);
    // The lambda captures nothing and takes its values as parameters on purpose. Parameters are
    // copied into the coroutine's frame, while captures would live in a temporary closure that is
    // gone by the time the wait ends.
    StartCoroutine([](double seconds, std::string name, std::function<void()> go, PendingBid* slot, int generation) -> engine::Routine {
        co_await engine::WaitForSeconds(static_cast<float>(seconds));
        // Tested here as well as in go, so that the warning is logged only for a bid that is still
        // open.
        if (slot->pending && slot->generation == generation) {
            Debug::LogWarning("Header bid for the " + name + " did not answer in " + engine::TextFormat::Double(seconds) +
                              " s; loading without it");
            go();
        }
    }(timeout, name, go, slot, generation));
}

void ApplovinManager::RequestInterstitialLAd() {
    // Bidding serves the first load only; a later call falls through to the plain load. The flag
    // is cleared before the bid goes out, so a second call made while it is open does not send
    // another.
    if (!isInterstitialsFirstLoad_) {
        LoadInterstitial();
        return;
    }
    isInterstitialsFirstLoad_ = false;
    const std::string unit = interstitialAdUnitId_;
    const std::string slot = amazonInterstitialSlotID_;
    // The load lambda can hold a bare this because it runs only through go, which has checked that
    // the component still exists.
    BidThenLoad(
        interstitialBid_, "interstitial",
        [unit, slot](std::function<void()> go) {
            auto [ok, failed] = AttachAnswerTo(unit, &services::AdMediation::SetInterstitialLocalExtraParameter, go);
            services::ThirdPartySdks::Current().headerBidding().RequestInterstitial(slot, ok, failed);
        },
        [this] { LoadInterstitial(); });
}

// Follows the same path as the interstitial request, with its own first-load flag and its own
// PendingBid, so the two formats can wait for bids at the same time.
void ApplovinManager::RequestAmazonRewardedAd() {
    if (!isRewardedFirstLoad_) {
        LoadRewardedAd();
        return;
    }
    isRewardedFirstLoad_ = false;
    const std::string unit = rewardedAdUnitId_;
    const std::string slot = amazonRewardedVideoSlotID_;
    BidThenLoad(
        rewardedBid_, "rewarded ad",
        [unit, slot](std::function<void()> go) {
            auto [ok, failed] = AttachAnswerTo(unit, &services::AdMediation::SetRewardedAdLocalExtraParameter, go);
            services::ThirdPartySdks::Current().headerBidding().RequestVideo(320, 480, slot, ok, failed);
        },
        [this] { LoadRewardedAd(); });
}

// Asks for a 728 by 90 banner on tablets and 320 by 50 elsewhere. There is no first-load flag
// here: each call sends a bid, and a newer call makes the answer to an older one stale.
void ApplovinManager::RequestBanner() {
    const bool tablet = engine::Application::isTablet();
    const int width = tablet ? 728 : 320;
    const int height = tablet ? 90 : 50;
    const std::string unit = bannerAdUnitId_;
    const std::string slot = amazonBannerSlotID_;
    BidThenLoad(
        bannerBid_, "banner",
        [unit, slot, width, height](std::function<void()> go) {
            auto [ok, failed] = AttachAnswerTo(unit, &services::AdMediation::SetBannerLocalExtraParameter, go);
            services::ThirdPartySdks::Current().headerBidding().RequestBanner(width, height, slot, ok, failed);
        },
        [this] { CreateMaxBannerAd(); });
}

// Runs once the bid is settled, so an answer that came in time is already attached to the unit
// when the banner is created.
void ApplovinManager::CreateMaxBannerAd() {
    Mediation().CreateBanner(bannerAdUnitId_, services::BannerPosition::BottomCenter);
    Mediation().SetBannerPlacement(bannerAdUnitId_, "MY_BANNER_PLACEMENT");
}

// --- load results ----------------------------------------------------------------------------------

void ApplovinManager::OnInterstitialLoaded(const std::string&, const AdInfo& ad) {
    Debug::Log("Interstitial loaded");
    // Ends the run of failures, so the next failed load waits 2 seconds again.
    interstitialRetryAttempt = 0;
    // Kept for ShowInterstitial, which has no ad details of its own when it sends the start
    // record.
    lastLoadedInterstitial_ = ad;
    if (ad.waterfallInfo) AdWaterfallLog::Loaded(*ad.waterfallInfo);
}

void ApplovinManager::OnRewardedLoaded(const std::string&, const AdInfo& ad) {
    Debug::Log("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
    lastLoadedRewarded_ = ad;
    if (ad.waterfallInfo) AdWaterfallLog::Loaded(*ad.waterfallInfo);
}

void ApplovinManager::OnInterstitialLoadFailed(const std::string&, const AdErrorInfo& error) {
    LoadFailed(Format::Interstitial, error);
}
void ApplovinManager::OnRewardedLoadFailed(const std::string&, const AdErrorInfo& error) {
    LoadFailed(Format::Rewarded, error);
}

void ApplovinManager::LoadFailed(Format format, const AdErrorInfo& error) {
    const bool interstitial = format == Format::Interstitial;
    // A reference, so the increment below changes the member counter of the format that failed.
    int& attempts = interstitial ? interstitialRetryAttempt : rewardedRetryAttempt;
    ++attempts;
    // The waits are 2, 4, 8, 16, 32 and 64 seconds; from the sixth failure in a row the delay
    // stays at 64, and retries never stop.
    const double delay = std::pow(2.0, std::min(6, attempts));
    const std::string code(AdErrorCodeName(error.code));
    Debug::Log("Load failed: " + code + "\nRetrying in " + engine::TextFormat::Double(delay) + "s...");
    Debug::Log(std::string(interstitial ? "Interstitial failed to load with error code: "
                                        : "Rewarded ad failed to load with error code: ") +
               code);
    Invoke(interstitial ? "LoadInterstitial" : "LoadRewardedAd", static_cast<float>(delay));
    if (error.waterfallInfo) AdWaterfallLog::Failed(*error.waterfallInfo);
}

void ApplovinManager::OnInterstitialDisplayFailed(const std::string&, const AdErrorInfo& error, const AdInfo&) {
    DisplayFailed(Format::Interstitial, error);
}
void ApplovinManager::OnRewardedDisplayFailed(const std::string&, const AdErrorInfo& error, const AdInfo&) {
    DisplayFailed(Format::Rewarded, error);
}

// Works in a fixed order: take the show's record, drop its callbacks, ask for a new ad, and only
// then tell the caller.
void ApplovinManager::DisplayFailed(Format format, const AdErrorInfo& error) {
    const bool interstitial = format == Format::Interstitial;
    Debug::Log(std::string(interstitial ? "Interstitial failed to display with error code: "
                                        : "Rewarded ad failed to display with error code: ") +
               std::string(AdErrorCodeName(error.code)));
    // The show that failed ends here: its finish callbacks go, its failure callback runs.
    std::optional<Show> failed;
    // The swap leaves the slot empty, so a second failure report for the same show finds nothing
    // to end.
    failed.swap(showing_[interstitial ? kInterstitialShow : kRewardedShow]);
    if (failed) {
        // Matches on the show id, so finish callbacks added by other shows stay in the list.
        std::erase_if(OnFinishAdEventHandler, [&](const FinishCallback& f) { return f.show == failed->id; });
        // The reward callback belongs to the rewarded show that failed and must not run for a
        // later one.
        if (!interstitial) OnFinishRewardedVideoWithSuccessEventHandler = nullptr;
    }
    if (interstitial)
        LoadInterstitial();
    else
        LoadRewardedAd();
    // Runs last because the callback may start another show; by now the old state is gone and
    // cannot overwrite the new one.
    if (failed) Call(failed->onFailed);
}

void ApplovinManager::OnBannerLoaded(const std::string&, const AdInfo&) { Debug::Log("Banner ad loaded"); }
// A failed banner load is only logged; LoadFailed and its delays serve the two full-screen
// formats.
void ApplovinManager::OnBannerLoadFailed(const std::string&, const AdErrorInfo& error) {
    Debug::Log("Banner ad failed to load with error code: " + std::string(AdErrorCodeName(error.code)));
}
void ApplovinManager::OnBannerClicked(const std::string&, const AdInfo&) { Debug::Log("Banner ad clicked"); }

// --- banner ------------------------------------------------------------------------------------------

void ApplovinManager::ShowBanner() {
    // The flag records what was last asked for, not whether a banner has loaded. Repeated calls
    // stop here and do not reach the SDK.
    if (IsBannerActive) return;
    Mediation().ShowBanner(bannerAdUnitId_);
    SetIsBannerActive(true);
}

void ApplovinManager::HideBanner() {
    if (!IsBannerActive) return;
    Mediation().HideBanner(bannerAdUnitId_);
    SetIsBannerActive(false);
}

}  // namespace Pellaro::TarskSDK::Internal::Applovin
