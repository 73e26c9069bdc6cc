/*
 * Turns the two consent enums into their names by using the enumerator's value as an index into a
 * constant table. This works only while the enumerators run from 0 without gaps and the tables
 * keep the same order.
 */
#include "consent/record/ConsentEnums.h"

#include <array>

namespace {

// The views point at string literals, so a returned name stays valid for the whole run.
constexpr std::array<std::string_view, kEventStatusCount> kEventStatusNames{"tcloaded", "cmpuishown", "useractioncomplete"};

// In enumerator order; the count is checked against the last enumerator below.
constexpr std::array<std::string_view, kToogleTypeCount> kToogleTypeNames{
    "Dedault", "EnableAllPurposes", "EnableAllPartners", "Adjust", "Firebase", "GameAnalytics", "Applovin", "Google",
    "Meta", "Mintegral", "Amazon", "Unity", "Ironsource", "DigitalTurbine", "Liftoff", "Bidmachine", "Chartboost",
    "Pangle", "Inmobi", "Smaato", "StartIO", "Tappex", "Adcolony", "Verve", "StoreAndAccessInformation",
    "UseLimitedDataToSelectAds", "CreateProfilesForPersonalizedAds", "UseProfilesToSelectPersonalizedAds",
    "CreateProfilesToPersonalizeContent", "UseProfilesToSelectPersonalizedContent", "MeasureAdvertisingPerfomance",
    "MeasureContentPerfomance", "UnderstandAudiencesThroughStatistics", "DevelopAndImproveServices",
    "UseLimitedDataToSelectContent", "VendorLegitimateInterest"};
// Ties the count to the last enumerator, so adding one after it without raising the count fails to
// compile. A name left out of the table is not caught: the array would end in an empty view.
static_assert(static_cast<int>(ToogleType::VendorLegitimateInterest) + 1 == kToogleTypeCount);
static_assert(static_cast<int>(EventStatus::useractioncomplete) + 1 == kEventStatusCount);

}  // namespace

std::string_view EventStatusName(EventStatus status) {
    const int i = static_cast<int>(status);
    // The range test comes before the index, so a cast from a bad number gives an empty name and
    // not a read past the table.
    return i >= 0 && i < kEventStatusCount ? kEventStatusNames[static_cast<std::size_t>(i)] : std::string_view{};
}

std::string_view ToogleTypeName(ToogleType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kToogleTypeCount ? kToogleTypeNames[static_cast<std::size_t>(i)] : std::string_view{};
}
