#pragma once
// The record's statuses (kept in the record as their names) and the kinds of consent switch
// and learn-more page. The names are part of the system: a legitimate interest is found by
// the name of its switch's kind, and the record stores the status name.
#include <string_view>

enum class EventStatus { tcloaded = 0, cmpuishown = 1, useractioncomplete = 2 };
inline constexpr int kEventStatusCount = 3;
std::string_view EventStatusName(EventStatus status);

enum class ToogleType {
    Dedault = 0,
    EnableAllPurposes,
    EnableAllPartners,
    Adjust,
    Firebase,
    GameAnalytics,
    Applovin,
    Google,
    Meta,
    Mintegral,
    Amazon,
    Unity,
    Ironsource,
    DigitalTurbine,
    Liftoff,
    Bidmachine,
    Chartboost,
    Pangle,
    Inmobi,
    Smaato,
    StartIO,
    Tappex,
    Adcolony,
    Verve,
    StoreAndAccessInformation,
    UseLimitedDataToSelectAds,
    CreateProfilesForPersonalizedAds,
    UseProfilesToSelectPersonalizedAds,
    CreateProfilesToPersonalizeContent,
    UseProfilesToSelectPersonalizedContent,
    MeasureAdvertisingPerfomance,
    MeasureContentPerfomance,
    UnderstandAudiencesThroughStatistics,
    DevelopAndImproveServices,
    UseLimitedDataToSelectContent,
    VendorLegitimateInterest,
};
inline constexpr int kToogleTypeCount = 36;
// The enumerator's name; empty for a value outside the enum.
std::string_view ToogleTypeName(ToogleType type);
