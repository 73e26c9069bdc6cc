/*
 * Builds the default consent record, in which nothing is consented. The constructors list their
 * ids and interests up front with false, so a new record, or a member missing from a loaded file,
 * still holds a full set of entries. TCData's constructor sets just the consent string; its other
 * members take their defaults from the header and from these constructors.
 */
#include "consent/record/TCData.h"

#include "consent/record/ConsentIDs.h"
#include "consent/record/TcfString.h"

namespace Pellaro::CMP {

Purpose::Purpose() {
    // Both ends are included and the ids between them must be consecutive: 2 to 10 gives nine
    // entries.
    for (std::int32_t id = ConsentIDs::UseLimitedDataToSelectAds; id <= ConsentIDs::DevelopAndImproveServices; ++id)
        consents.emplace_back(id, false);
}

Vendor::Vendor() {
    for (std::int32_t id : ConsentIDs::VendorsInOrder()) consents.emplace_back(id, false);
}

Feature::Feature() { consents.emplace_back(ConsentIDs::MatchAndCombineData, false); }

VendorLegitimateInterests::VendorLegitimateInterests(std::string name) : vendorName(std::move(name)) {
    static const std::pair<const char*, std::int32_t> kInterests[] = {
        {"UseLimitedDataToSelectAds", 2},
        {"CreateProfilesForPersonalizedAds", 3},
        {"UseProfilesToSelectPersonalizedAds", 4},
        {"CreateProfilesToPersonalizeContent", 5},
        {"UseProfilesToSelectPersonalizedContent", 6},
        {"MeasureAdvertisingPerfomance", 7},
        {"MeasureContentPerfomance", 8},
        {"UnderstandAudiencesThroughStatistics", 9},
        {"DevelopAndImproveServices", 10},
        {"UseLimitedDataToSelectContent", 11},
        {"VendorLegitimateInterest", -1},
    };
    for (const auto& [interest, purpose] : kInterests) legitimateInterests.emplace_back(interest, purpose, false);
}

LegitimateInterests::LegitimateInterests() {
    static const char* kVendors[] = {"Pellaro", "Adjust", "Firebase", "Applovin", "Meta", "Mintegral", "Amazon",
                                     "Unity", "Ironsource", "DigitalTurbine", "Liftoff", "Bidmachine", "Chartboost",
                                     "Pangle", "Inmobi", "Smaato", "StartIO", "Tappex", "Adcolony", "Verve"};
    // Each name goes through the explicit constructor, which adds 11 interests, so the 20 vendors
    // hold 220 in all.
    for (const char* v : kVendors) consents.emplace_back(v);
}

TCData::TCData() : tcString_(DefaultConsentString()) {}

}  // namespace Pellaro::CMP
