#pragma once
// Finds the user's country: an HTTPS GET of "<host>/country/" whose whole answer is taken as
// a two-letter code, with the device region as the fallback. The completion step runs exactly
// once, whatever the outcome.
//
// Bounded where the plain lookup was not: the wait is cut at timeoutSeconds (10 s by
// default) and the answer at maxAnswerBytes; running out, an oversized answer or no host set
// take the failure path like any failed request. A refused answer is logged escaped and cut
// short.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/platform/RegionInfo.h"

namespace Pellaro::CMP {

class RegionIdentifier : public engine::MonoBehaviour {
public:
    // The looked-up country, or the device region after a failed lookup; none before.
    static std::optional<engine::RegionInfo> region;
    static void ResetStatics() { region.reset(); }

    struct IpInfo {
        std::string country;
    };

    // "https://host"; the lookup asks "<host>/country/".
    std::string host;
    float timeoutSeconds = 10.0f;
    std::size_t maxAnswerBytes = 64;

    void SetCurrentRegion(std::function<void()> OnComplete);
    engine::RegionInfo GetCurrentRegion() const;

private:
    engine::Routine DetermineCountryByIP(std::function<void()> onSuccess, std::function<void()> onFailure,
                                         std::function<void()> onComplete);
};

// Whether the current region is one of the 28 countries where consent is asked (the European
// Union's 27 and the United Kingdom), by English name. With no region yet it becomes "US".
class CheckGDPRCountry {
public:
    static bool CheckCountryForGDPR();
    // English name to calling code, in this order; only the names are used.
    static const std::vector<std::pair<std::string, std::string>>& countryCodesMapping();
};

}  // namespace Pellaro::CMP
