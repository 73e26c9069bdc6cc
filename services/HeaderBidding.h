#pragma once
// The header-bidding SDK that pre-bids for interstitial, rewarded and banner units before
// the mediation SDK loads them. A bid answers once, on the main thread, with a response
// or an error; both are opaque texts the mediation SDK takes as local extra parameters.
#include <functional>
#include <string>
#include <string_view>

namespace services {

struct BidResponse {
    std::string payload;
};
struct BidError {
    int code = 0;
    std::string message;
    std::string payload;
};

using BidSucceeded = std::function<void(const BidResponse&)>;
using BidFailed = std::function<void(const BidError&)>;

class HeaderBidding {
public:
    virtual ~HeaderBidding() = default;
    virtual void Initialize(std::string_view appId) = 0;
    // Names the mediation SDK that carries the bids.
    virtual void SetMediationNetwork(std::string_view network) = 0;
    virtual void RequestInterstitial(std::string_view slotId, BidSucceeded onSuccess, BidFailed onFailure) = 0;
    virtual void RequestVideo(int width, int height, std::string_view slotId, BidSucceeded onSuccess,
                              BidFailed onFailure) = 0;
    virtual void RequestBanner(int width, int height, std::string_view slotId, BidSucceeded onSuccess,
                               BidFailed onFailure) = 0;
};

}  // namespace services
