/*
 * Imitates the ad mediation SDK in memory. Calls are written to the journal, change a per-unit
 * record in units_, and answer later through callbacks_, as a real SDK would. A full-screen unit
 * passes from loading to ready to showing, and Hide ends the showing. Queued script entries, kept
 * per format, can make a load fail or stay unanswered and a display fail. Close, GrantReward,
 * PayRevenue and Click skip the delay and raise their events during the call.
 */
#include "services/AdMediationStandIn.h"

#include "engine/platform/TextFormat.h"
#include "services/DeferredCallbacks.h"
#include "services/ServiceJournal.h"

namespace services {
namespace {

std::string Flag(bool b) { return b ? "true" : "false"; }

std::string Number(double v) { return engine::TextFormat::Double(v); }

}  // namespace

AdMediationStandIn::AdMediationStandIn(ServiceJournal& journal, DeferredCallbacks& callbacks)
    : journal_(journal), callbacks_(callbacks) {}

void AdMediationStandIn::Journal(std::string_view call, std::vector<std::string> args) {
    journal_.Record("mediation", call, std::move(args));
}

void AdMediationStandIn::SetHasUserConsent(bool consent) {
    // Consent is kept as state besides being journaled; the setters for age restriction,
    // do-not-sell, user id and key only journal.
    hasUserConsent_ = consent;
    Journal("SetHasUserConsent", {Flag(consent)});
}
void AdMediationStandIn::SetIsAgeRestrictedUser(bool restricted) { Journal("SetIsAgeRestrictedUser", {Flag(restricted)}); }
void AdMediationStandIn::SetDoNotSell(bool doNotSell) { Journal("SetDoNotSell", {Flag(doNotSell)}); }
void AdMediationStandIn::SetUserId(std::string_view userId) { Journal("SetUserId", {std::string(userId)}); }
void AdMediationStandIn::SetSdkKey(std::string_view sdkKey) { Journal("SetSdkKey", {std::string(sdkKey)}); }

void AdMediationStandIn::InitializeSdk() {
    Journal("InitializeSdk", {});
    // Repeated calls are journaled but queue nothing more, so the initialised event is raised
    // once.
    if (initialized_ || initializing_) return;
    initializing_ = true;
    // The queued closures hold a plain this, so this object must still exist when they run.
    callbacks_.After(1, [this] {
        initializing_ = false;
        // Set before the event is raised, so a handler can load ads straight away without being
        // ignored by Load.
        initialized_ = true;
        OnSdkInitializedEvent.Raise();
    });
}

// Finds the unit's record or makes one. The format is set only on creation, so an id keeps the
// format it was first used with, whatever later calls pass.
AdMediationStandIn::Unit& AdMediationStandIn::UnitOf(AdFormat format, std::string_view adUnitId) {
    auto it = units_.find(adUnitId);
    if (it == units_.end()) {
        it = units_.emplace(std::string(adUnitId), Unit{}).first;
        it->second.format = format;
    }
    return it->second;
}

// Unlike UnitOf this never adds a record, so queries about an unknown id leave units_ unchanged.
AdMediationStandIn::Unit* AdMediationStandIn::Find(std::string_view adUnitId) {
    auto it = units_.find(adUnitId);
    return it == units_.end() ? nullptr : &it->second;
}
const AdMediationStandIn::Unit* AdMediationStandIn::Find(std::string_view adUnitId) const {
    auto it = units_.find(adUnitId);
    return it == units_.end() ? nullptr : &it->second;
}

AdFormatCallbacks& AdMediationStandIn::CallbacksOf(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return Interstitial;
        case AdFormat::Rewarded: return Rewarded;
        case AdFormat::Banner: return Banner;
    }
    // Reached only by a value outside the enumerators.
    return Interstitial;
}

AdInfo AdMediationStandIn::DescribeAd(const Unit& unit, std::string_view adUnitId) const {
    AdInfo ad;
    ad.adUnitIdentifier = std::string(adUnitId);
    ad.adFormat = std::string(AdFormatName(unit.format));
    ad.networkName = "StandInNetwork";
    ad.networkPlacement = "standin-placement";
    // The number counts accepted loads, failed ones included: when the first load fails and the
    // second succeeds, the ad is "creative-2".
    ad.creativeIdentifier = "creative-" + std::to_string(unit.loads);
    ad.revenue = revenue_;
    ad.waterfallInfo = waterfall_;
    return ad;
}

// Shared path of the interstitial and rewarded loads. The call is journaled even when it is then
// ignored, so the journal shows what the caller asked for, not what took effect.
void AdMediationStandIn::Load(AdFormat format, std::string_view adUnitId) {
    Journal(format == AdFormat::Interstitial ? "LoadInterstitial" : "LoadRewardedAd", {std::string(adUnitId)});
    Unit& unit = UnitOf(format, adUnitId);
    if (!initialized_ || unit.loading || unit.showing) return;  // as the SDK does: ignored
    unit.loading = true;
    ++unit.loads;
    // Only an accepted load takes an entry from the script; an ignored one leaves the queue for
    // the next.
    Scripted next;
    if (auto& script = loadScript_[format]; !script.empty()) {
        next = script.front();
        script.pop_front();
    }
    // As loading is never cleared on this path, further loads of the same unit are ignored too.
    if (next.outcome == Outcome::Hold) return;  // never answers; the unit stays loading
    // An owned copy, because the caller's view may no longer be valid when the callback runs.
    std::string id(adUnitId);
    callbacks_.After(1, [this, id, format, next] {
        Unit* u = Find(id);
        if (u == nullptr) return;
        // Cleared before either event, so a failure handler can retry from inside the callback.
        u->loading = false;
        if (next.outcome == Outcome::Fail) {
            AdErrorInfo error;
            error.code = next.code;
            error.message = std::string(AdErrorCodeName(next.code));
            error.waterfallInfo = waterfall_;
            CallbacksOf(format).OnAdLoadFailedEvent.Raise(id, error);
            return;
        }
        u->ready = true;
        u->ad = DescribeAd(*u, id);
        // Handlers get a copy, so a call they make that changes the unit's ad does not alter the
        // one being reported.
        const AdInfo ad = u->ad;
        CallbacksOf(format).OnAdLoadedEvent.Raise(id, ad);
    });
}

bool AdMediationStandIn::IsInterstitialReady(std::string_view adUnitId) const {
    const Unit* u = Find(adUnitId);
    // The format is compared as well, so a ready rewarded unit does not count as a ready
    // interstitial.
    return u != nullptr && u->format == AdFormat::Interstitial && u->ready;
}

bool AdMediationStandIn::IsRewardedAdReady(std::string_view adUnitId) const {
    const Unit* u = Find(adUnitId);
    return u != nullptr && u->format == AdFormat::Rewarded && u->ready;
}

// Decides the outcome at once but reports it one frame later. A unit that is not ready fails with
// FullscreenAdNotReady.
void AdMediationStandIn::Show(AdFormat format, std::string_view adUnitId) {
    Journal(format == AdFormat::Interstitial ? "ShowInterstitial" : "ShowRewardedAd", {std::string(adUnitId)});
    Unit& unit = UnitOf(format, adUnitId);
    std::string id(adUnitId);
    std::optional<AdErrorCode> failure;
    if (!unit.ready) failure = AdErrorCode::FullscreenAdNotReady;
    // A scripted failure is used up only when the unit was ready; a show that fails anyway leaves
    // it for the next one.
    if (auto& script = displayScript_[format]; !failure && !script.empty()) {
        failure = script.front();
        script.pop_front();
    }
    // Without a ready ad the failure event still needs a description, so one is built from the
    // unit's current state.
    const AdInfo ad = unit.ready ? unit.ad : DescribeAd(unit, id);
    // Cleared for a failed display too, so the unit has to be loaded again before another show can
    // succeed.
    unit.ready = false;
    if (failure) {
        AdErrorInfo error;
        error.code = *failure;
        error.message = std::string(AdErrorCodeName(*failure));
        callbacks_.After(1, [this, id, format, error, ad] { CallbacksOf(format).OnAdDisplayFailedEvent.Raise(id, error, ad); });
        return;
    }
    // Set during the call, before the displayed event, so loads of this unit are ignored from here
    // until Hide.
    unit.showing = true;
    callbacks_.After(1, [this, id, format, ad] {
        CallbacksOf(format).OnAdDisplayedEvent.Raise(id, ad);
        if (autoRevenue_) CallbacksOf(format).OnAdRevenuePaidEvent.Raise(id, ad);
    });
    // If the unit is no longer showing when this runs, for instance after Close, Hide returns
    // without raising anything.
    if (autoClose_)
        callbacks_.After(autoCloseFrames_, [this, id, format] { Hide(id, format == AdFormat::Rewarded && autoReward_); });
}

void AdMediationStandIn::Hide(std::string adUnitId, bool reward) {
    Unit* u = Find(adUnitId);
    if (u == nullptr || !u->showing) return;
    // Cleared before the events, so a hidden handler can load the next ad at once.
    u->showing = false;
    const AdInfo ad = u->ad;
    AdFormatCallbacks& cb = CallbacksOf(u->format);
    // The reward is raised before the hidden event, so a listener knows the result by the time the
    // ad closes. Other formats get no reward even when one is asked for.
    if (reward && u->format == AdFormat::Rewarded) cb.OnAdReceivedRewardEvent.Raise(adUnitId, AdReward{"coins", 1}, ad);
    cb.OnAdHiddenEvent.Raise(adUnitId, ad);
}

void AdMediationStandIn::SetInterstitialLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                                            std::string_view value) {
    Journal("SetInterstitialLocalExtraParameter", {std::string(adUnitId), std::string(key), std::string(value)});
    // Creates the unit if needed, so extras can be set before the first load. A later value for
    // the same key replaces the earlier one, and localExtra reads it back.
    UnitOf(AdFormat::Interstitial, adUnitId).extras[std::string(key)] = std::string(value);
}

void AdMediationStandIn::SetRewardedAdLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                                          std::string_view value) {
    Journal("SetRewardedAdLocalExtraParameter", {std::string(adUnitId), std::string(key), std::string(value)});
    UnitOf(AdFormat::Rewarded, adUnitId).extras[std::string(key)] = std::string(value);
}

void AdMediationStandIn::SetBannerLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                                      std::string_view value) {
    Journal("SetBannerLocalExtraParameter", {std::string(adUnitId), std::string(key), std::string(value)});
    UnitOf(AdFormat::Banner, adUnitId).extras[std::string(key)] = std::string(value);
}

// Creating a banner also loads it. Unlike Load, this checks neither initialisation nor a load in
// progress, so each call counts as a new load and takes the next banner script entry, if there is
// one.
void AdMediationStandIn::CreateBanner(std::string_view adUnitId, BannerPosition position) {
    Journal("CreateBanner", {std::string(adUnitId), position == BannerPosition::BottomCenter ? "BottomCenter" : "TopCenter"});
    Unit& unit = UnitOf(AdFormat::Banner, adUnitId);
    unit.bannerCreated = true;
    ++unit.loads;
    std::string id(adUnitId);
    Scripted next;
    if (auto& script = loadScript_[AdFormat::Banner]; !script.empty()) {
        next = script.front();
        script.pop_front();
    }
    // The banner counts as created, but neither a loaded nor a failed event follows from this
    // call.
    if (next.outcome == Outcome::Hold) return;
    callbacks_.After(1, [this, id, next] {
        Unit* u = Find(id);
        if (u == nullptr) return;
        if (next.outcome == Outcome::Fail) {
            AdErrorInfo error;
            error.code = next.code;
            error.message = std::string(AdErrorCodeName(next.code));
            Banner.OnAdLoadFailedEvent.Raise(id, error);
            return;
        }
        u->ready = true;
        u->ad = DescribeAd(*u, id);
        const AdInfo ad = u->ad;
        Banner.OnAdLoadedEvent.Raise(id, ad);
    });
}

void AdMediationStandIn::SetBannerBackgroundColor(std::string_view adUnitId, engine::Color c) {
    Journal("SetBannerBackgroundColor", {std::string(adUnitId), Number(c.r) + " " + Number(c.g) + " " + Number(c.b) + " " + Number(c.a)});
}

void AdMediationStandIn::SetBannerPlacement(std::string_view adUnitId, std::string_view placement) {
    Journal("SetBannerPlacement", {std::string(adUnitId), std::string(placement)});
    // A placement set once the banner has loaded is part of the ad that Click and PayRevenue
    // report.
    UnitOf(AdFormat::Banner, adUnitId).ad.placement = std::string(placement);
}

void AdMediationStandIn::ShowBanner(std::string_view adUnitId) {
    Journal("ShowBanner", {std::string(adUnitId)});
    // Records the request only: the flag is set whether or not the banner has loaded, and no event
    // is raised.
    UnitOf(AdFormat::Banner, adUnitId).bannerShown = true;
}

void AdMediationStandIn::HideBanner(std::string_view adUnitId) {
    Journal("HideBanner", {std::string(adUnitId)});
    UnitOf(AdFormat::Banner, adUnitId).bannerShown = false;
}

// --- driven by tests ---------------------------------------------------------------------

void AdMediationStandIn::FailNextLoad(AdFormat format, AdErrorCode code) {
    // Entries are used in the order they were added and belong to the format, not to a unit: after
    // two calls the next two accepted loads of that format fail, whichever ids they use.
    loadScript_[format].push_back({Outcome::Fail, code});
}
void AdMediationStandIn::HoldNextLoad(AdFormat format) { loadScript_[format].push_back({Outcome::Hold, {}}); }
void AdMediationStandIn::FailNextDisplay(AdFormat format, AdErrorCode code) { displayScript_[format].push_back(code); }

void AdMediationStandIn::SetAutoClose(bool on, int frames) {
    autoClose_ = on;
    // At least one frame, so 0 becomes 1 and the close stays a later callback.
    autoCloseFrames_ = frames < 1 ? 1 : frames;
}

void AdMediationStandIn::Close(std::string_view adUnitId, bool reward) { Hide(std::string(adUnitId), reward); }

// Raises the reward without closing the ad or checking that it is showing, which lets a test
// separate the reward from the hidden event. Ids that are unknown or not rewarded are ignored.
void AdMediationStandIn::GrantReward(std::string_view adUnitId) {
    const Unit* u = Find(adUnitId);
    if (u == nullptr || u->format != AdFormat::Rewarded) return;
    const AdInfo ad = u->ad;
    Rewarded.OnAdReceivedRewardEvent.Raise(std::string(adUnitId), AdReward{"coins", 1}, ad);
}

void AdMediationStandIn::PayRevenue(std::string_view adUnitId, double revenue) {
    Unit* u = Find(adUnitId);
    if (u == nullptr) return;
    AdInfo ad = u->ad;
    // Changes the copy only, so the unit's stored ad keeps its own revenue for later events.
    ad.revenue = revenue;
    CallbacksOf(u->format).OnAdRevenuePaidEvent.Raise(std::string(adUnitId), ad);
}

// Needs a known unit but not a showing one, and works for banners as well as full-screen ads.
void AdMediationStandIn::Click(std::string_view adUnitId) {
    const Unit* u = Find(adUnitId);
    if (u == nullptr) return;
    const AdInfo ad = u->ad;
    CallbacksOf(u->format).OnAdClickedEvent.Raise(std::string(adUnitId), ad);
}

bool AdMediationStandIn::bannerShown(std::string_view adUnitId) const {
    const Unit* u = Find(adUnitId);
    return u != nullptr && u->bannerShown;
}

bool AdMediationStandIn::showing(std::string_view adUnitId) const {
    const Unit* u = Find(adUnitId);
    return u != nullptr && u->showing;
}

const std::string& AdMediationStandIn::localExtra(std::string_view adUnitId, std::string_view key) const {
    // The result is a reference, so an unknown unit or key needs an empty string that outlives the
    // call.
    static const std::string none;
    const Unit* u = Find(adUnitId);
    if (u == nullptr) return none;
    auto it = u->extras.find(key);
    return it == u->extras.end() ? none : it->second;
}

}  // namespace services
