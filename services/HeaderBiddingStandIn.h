#pragma once
// In-process stand-in for the header-bidding SDK: a bid answers with a response a frame
// later, unless a test scripts the next bid to fail or to never answer. Journaled.
#include <deque>

#include "services/HeaderBidding.h"

namespace services {

class DeferredCallbacks;
class ServiceJournal;

class HeaderBiddingStandIn final : public HeaderBidding {
public:
    HeaderBiddingStandIn(ServiceJournal& journal, DeferredCallbacks& callbacks);

    void Initialize(std::string_view appId) override;
    void SetMediationNetwork(std::string_view network) override;
    void RequestInterstitial(std::string_view slotId, BidSucceeded onSuccess, BidFailed onFailure) override;
    void RequestVideo(int width, int height, std::string_view slotId, BidSucceeded onSuccess,
                      BidFailed onFailure) override;
    void RequestBanner(int width, int height, std::string_view slotId, BidSucceeded onSuccess,
                       BidFailed onFailure) override;

    void FailNextBid() { script_.push_back(Outcome::Fail); }
    void NeverAnswerNextBid() { script_.push_back(Outcome::Hold); }
    // Bids made that never answered (held).
    int heldBids() const { return held_; }

private:
    enum class Outcome { Answer, Fail, Hold };
    void Bid(std::string_view slotId, BidSucceeded onSuccess, BidFailed onFailure);

    ServiceJournal& journal_;
    DeferredCallbacks& callbacks_;
    std::deque<Outcome> script_;
    int held_ = 0;
    int bids_ = 0;
};

}  // namespace services
