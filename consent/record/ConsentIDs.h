/*
 * Gives the consent code one place for the numbers under which choices are stored, so a lookup
 * such as the one for mediation names a vendor instead of repeating its id. VendorsInOrder
 * collects the vendor ids into the list that fixes their order in a new record. The numbers become
 * map keys, so changing one would leave choices stored under the old number unfound.
 */
#pragma once
// The IAB TCF numbers that key the consent record's maps: vendor ids (in the order a new
// record holds them), the TCF purposes 1 to 11 and feature 1.
#include <array>
#include <cstdint>

namespace Pellaro::CMP {

// The numbers are unique only within their group: 1 is both a purpose and a feature, and 2 is a
// purpose while vendors have their own range of ids. A key therefore means something only together
// with the map it is used in.
struct ConsentIDs {
    // Vendors.
    static inline std::int32_t Adjust = 597;
    static inline std::int32_t Google = 755;
    static inline std::int32_t Applovin = 1301;
    static inline std::int32_t Facebook = 89;
    static inline std::int32_t Amazon = 793;
    static inline std::int32_t Unity = 1697;
    static inline std::int32_t IronSource = 2878;
    static inline std::int32_t DigitalTurbine = 262;
    static inline std::int32_t Liftoff = 667;
    static inline std::int32_t Bidmachine = 736;
    static inline std::int32_t Chartboost = 2898;
    static inline std::int32_t Pangle = 986;
    static inline std::int32_t Inmobi = 333;
    static inline std::int32_t Smaato = 82;
    static inline std::int32_t Adcolony = 458;
    static inline std::int32_t Verve = 512;
    static inline std::int32_t Tappex = 628;
    static inline std::int32_t StartIO = 1216;
    static inline std::int32_t Mintegral = 867;
    // Purposes.
    static inline std::int32_t StoreAndAccessInformation = 1;
    static inline std::int32_t UseLimitedDataToSelectAds = 2;
    static inline std::int32_t CreateProfilesForPersonalizedAds = 3;
    static inline std::int32_t UseProfilesToSelectPersonalizedAds = 4;
    static inline std::int32_t CreateProfilesToPersonalizeContent = 5;
    static inline std::int32_t UseProfilesToSelectPersonalizedContent = 6;
    static inline std::int32_t MeasureAdvertisingPerformance = 7;
    static inline std::int32_t MeasureContentPerformance = 8;
    static inline std::int32_t UnderstandAudiencesThroughStatistics = 9;
    static inline std::int32_t DevelopAndImproveServices = 10;
    static inline std::int32_t UseLimitedDataToSelectContent = 11;
    // Features.
    static inline std::int32_t MatchAndCombineData = 1;

    // The vendors in the order a new record lists them.
    static std::array<std::int32_t, 19> VendorsInOrder() {
        // Builds a new array from the current members on each call. The size is fixed at 19, so a
        // new vendor needs the size raised as well as an entry here; a size larger than the list
        // would fill the rest with id 0.
        return {Adjust, Google, Applovin, Facebook, Amazon, Unity, IronSource, DigitalTurbine, Liftoff, Bidmachine,
                Chartboost, Pangle, Inmobi, Smaato, Adcolony, Verve, Tappex, StartIO, Mintegral};
    }
};

}  // namespace Pellaro::CMP
