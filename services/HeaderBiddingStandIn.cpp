/*
 * Journals each bid request and passes it to Bid(), which settles the outcome at once and reports
 * it a frame later. Scripted outcomes are used up one per bid in request order, whichever of the
 * three formats asks, and an empty script means a response.
 */
#include "services/HeaderBiddingStandIn.h"

#include "services/DeferredCallbacks.h"
#include "services/ServiceJournal.h"

namespace services {

HeaderBiddingStandIn::HeaderBiddingStandIn(ServiceJournal& journal, DeferredCallbacks& callbacks)
    : journal_(journal), callbacks_(callbacks) {}

void HeaderBiddingStandIn::Initialize(std::string_view appId) { journal_.Record("bidding", "Initialize", {std::string(appId)}); }

void HeaderBiddingStandIn::SetMediationNetwork(std::string_view network) {
    journal_.Record("bidding", "SetMediationNetwork", {std::string(network)});
}

void HeaderBiddingStandIn::RequestInterstitial(std::string_view slotId, BidSucceeded onSuccess, BidFailed onFailure) {
    journal_.Record("bidding", "RequestInterstitial", {std::string(slotId)});
    Bid(slotId, std::move(onSuccess), std::move(onFailure));
}

void HeaderBiddingStandIn::RequestVideo(int width, int height, std::string_view slotId, BidSucceeded onSuccess,
                                        BidFailed onFailure) {
    journal_.Record("bidding", "RequestVideo", {std::to_string(width), std::to_string(height), std::string(slotId)});
    Bid(slotId, std::move(onSuccess), std::move(onFailure));
}

void HeaderBiddingStandIn::RequestBanner(int width, int height, std::string_view slotId, BidSucceeded onSuccess,
                                         BidFailed onFailure) {
    journal_.Record("bidding", "RequestBanner", {std::to_string(width), std::to_string(height), std::string(slotId)});
    Bid(slotId, std::move(onSuccess), std::move(onFailure));
}

void HeaderBiddingStandIn::Bid(std::string_view slotId, BidSucceeded onSuccess, BidFailed onFailure) {
    Outcome next = Outcome::Answer;
    if (!script_.empty()) {
        next = script_.front();
        script_.pop_front();
    }
    // Failed and held bids take a number too. If the first bid on slot "a" is held and the second
    // is answered, the response reads "bid-a-2".
    const int n = ++bids_;
    // Nothing is queued for a held bid: both callbacks are dropped on return, and only the count
    // shows that it was made.
    if (next == Outcome::Hold) {
        ++held_;
        return;
    }
    // The view may point at text that is gone by the next frame, so the callback owns a copy.
    std::string slot(slotId);
    callbacks_.After(1, [next, n, slot, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
        if (next == Outcome::Fail) {
            if (onFailure) onFailure(BidError{204, "no bid", "bid-error-" + slot + "-" + std::to_string(n)});
        } else if (onSuccess) {
            onSuccess(BidResponse{"bid-" + slot + "-" + std::to_string(n)});
        }
    });
}

}  // namespace services
