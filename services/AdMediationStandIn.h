#pragma once
// In-process stand-in for the ad mediation SDK. It behaves as such an SDK does: every
// answer comes on the main thread a frame or more after the call; loads succeed unless a
// test scripts a failure or a load that never answers; a shown ad is displayed, pays its
// revenue and, unless a test takes over closing, closes by itself (rewarded ads grant
// their reward first). Every call is journaled with its arguments; every callback can be
// driven from a test.
#include <deque>
#include <map>
#include <string>

#include "services/AdMediation.h"

namespace services {

class DeferredCallbacks;
class ServiceJournal;

class AdMediationStandIn final : public AdMediation {
public:
    AdMediationStandIn(ServiceJournal& journal, DeferredCallbacks& callbacks);

    // --- AdMediation --------------------------------------------------------------
    void SetHasUserConsent(bool consent) override;
    void SetIsAgeRestrictedUser(bool restricted) override;
    void SetDoNotSell(bool doNotSell) override;
    void SetUserId(std::string_view userId) override;
    void SetSdkKey(std::string_view sdkKey) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }

    void LoadInterstitial(std::string_view adUnitId) override { Load(AdFormat::Interstitial, adUnitId); }
    bool IsInterstitialReady(std::string_view adUnitId) const override;
    void ShowInterstitial(std::string_view adUnitId) override { Show(AdFormat::Interstitial, adUnitId); }
    void SetInterstitialLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                            std::string_view value) override;

    void LoadRewardedAd(std::string_view adUnitId) override { Load(AdFormat::Rewarded, adUnitId); }
    bool IsRewardedAdReady(std::string_view adUnitId) const override;
    void ShowRewardedAd(std::string_view adUnitId) override { Show(AdFormat::Rewarded, adUnitId); }
    void SetRewardedAdLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                          std::string_view value) override;

    void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(std::string_view adUnitId, engine::Color color) override;
    void SetBannerPlacement(std::string_view adUnitId, std::string_view placement) override;
    void SetBannerLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                      std::string_view value) override;
    void ShowBanner(std::string_view adUnitId) override;
    void HideBanner(std::string_view adUnitId) override;

    // --- driven by tests -------------------------------------------------------------
    // The next loads of a format fail with `code` (one per call), or never answer.
    void FailNextLoad(AdFormat format, AdErrorCode code = AdErrorCode::NoFill);
    void HoldNextLoad(AdFormat format);
    // The next show of a format fails to display.
    void FailNextDisplay(AdFormat format, AdErrorCode code = AdErrorCode::AdDisplayFailed);
    // With auto-close off, a shown ad stays up until Close; rewarded ads grant their
    // reward on close only when `reward` is set.
    void SetAutoClose(bool on, int frames = 30);
    void SetAutoReward(bool on) { autoReward_ = on; }
    void SetAutoRevenue(bool on) { autoRevenue_ = on; }
    void Close(std::string_view adUnitId, bool reward);
    void GrantReward(std::string_view adUnitId);
    void PayRevenue(std::string_view adUnitId, double revenue);
    void Click(std::string_view adUnitId);
    // The revenue a shown ad pays and the waterfall loads report (none by default).
    void SetRevenue(double revenue) { revenue_ = revenue; }
    void SetWaterfall(std::optional<WaterfallInfo> waterfall) { waterfall_ = std::move(waterfall); }

    bool hasUserConsent() const { return hasUserConsent_; }
    bool bannerShown(std::string_view adUnitId) const;
    const std::string& localExtra(std::string_view adUnitId, std::string_view key) const;
    bool showing(std::string_view adUnitId) const;

private:
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        bool ready = false;
        bool loading = false;
        bool showing = false;
        bool bannerCreated = false;
        bool bannerShown = false;
        int loads = 0;
        AdInfo ad;
        std::map<std::string, std::string, std::less<>> extras;
    };
    enum class Outcome { Succeed, Fail, Hold };
    struct Scripted {
        Outcome outcome = Outcome::Succeed;
        AdErrorCode code = AdErrorCode::NoFill;
    };

    void Load(AdFormat format, std::string_view adUnitId);
    void Show(AdFormat format, std::string_view adUnitId);
    void Hide(std::string adUnitId, bool reward);
    Unit& UnitOf(AdFormat format, std::string_view adUnitId);
    Unit* Find(std::string_view adUnitId);
    const Unit* Find(std::string_view adUnitId) const;
    AdFormatCallbacks& CallbacksOf(AdFormat format);
    AdInfo DescribeAd(const Unit& unit, std::string_view adUnitId) const;
    void Journal(std::string_view call, std::vector<std::string> args);

    ServiceJournal& journal_;
    DeferredCallbacks& callbacks_;
    std::map<std::string, Unit, std::less<>> units_;
    std::map<AdFormat, std::deque<Scripted>> loadScript_;
    std::map<AdFormat, std::deque<AdErrorCode>> displayScript_;
    std::optional<WaterfallInfo> waterfall_;
    double revenue_ = 0.0125;
    bool initialized_ = false;
    bool initializing_ = false;
    bool hasUserConsent_ = false;
    bool autoClose_ = true;
    int autoCloseFrames_ = 30;
    bool autoReward_ = true;
    bool autoRevenue_ = true;
};

}  // namespace services
