#pragma once
// The third-party SDKs of one run: one of each, made with the World on first use and gone
// with it, so every test world starts from fresh SDKs. The SDK code reaches them through
// the interfaces; tests reach the stand-ins to drive callbacks and read the journal.
//
//   auto& sdks = services::ThirdPartySdks::Current();
//   sdks.mediation().LoadInterstitial(unit);          // as the SDK code calls it
//   sdks.mediationStandIn().FailNextLoad(AdFormat::Interstitial);  // as a test drives it
#include <memory>

#include "services/AdMediationStandIn.h"
#include "services/AnalyticsBackendStandIn.h"
#include "services/AttributionStandIn.h"
#include "services/DeferredCallbacks.h"
#include "services/GameAnalyticsStandIn.h"
#include "services/HeaderBiddingStandIn.h"
#include "services/SdkLifetime.h"
#include "services/ServiceJournal.h"
#include "services/SocialStandIn.h"

namespace engine {
class World;
}

namespace services {

class ThirdPartySdks {
public:
    explicit ThirdPartySdks(engine::World& world);
    ~ThirdPartySdks();
    ThirdPartySdks(const ThirdPartySdks&) = delete;
    ThirdPartySdks& operator=(const ThirdPartySdks&) = delete;

    // Those of the current world (made on first use).
    static ThirdPartySdks& Current();

    AdMediation& mediation() { return mediation_; }
    HeaderBidding& headerBidding() { return bidding_; }
    AnalyticsBackend& analytics() { return analytics_; }
    Attribution& attribution() { return attribution_; }
    GameAnalytics& gameAnalytics() { return gameAnalytics_; }
    Social& social() { return social_; }

    AdMediationStandIn& mediationStandIn() { return mediation_; }
    HeaderBiddingStandIn& headerBiddingStandIn() { return bidding_; }
    AnalyticsBackendStandIn& analyticsStandIn() { return analytics_; }
    AttributionStandIn& attributionStandIn() { return attribution_; }
    GameAnalyticsStandIn& gameAnalyticsStandIn() { return gameAnalytics_; }
    SocialStandIn& socialStandIn() { return social_; }

    ServiceJournal& journal() { return journal_; }
    // For work on worker threads that calls into the SDKs (see SdkLifetime.h).
    const std::shared_ptr<SdkLifetime>& lifetime() const { return lifetime_; }

private:
    std::shared_ptr<SdkLifetime> lifetime_ = std::make_shared<SdkLifetime>();
    // Declared before the stand-ins, which hold references to both.
    ServiceJournal journal_;
    DeferredCallbacks callbacks_;
    AdMediationStandIn mediation_;
    HeaderBiddingStandIn bidding_;
    AnalyticsBackendStandIn analytics_;
    AttributionStandIn attribution_;
    GameAnalyticsStandIn gameAnalytics_;
    SocialStandIn social_;
};

}  // namespace services
