#pragma once
// The consent record, in the shape of the IAB TCF version 2 TC data: a consent string, the
// consent platform's identity, a status, per-purpose and per-vendor consents, each vendor's
// legitimate interests, and whether the user completed the consent screen.
//
// Written whole as one JSON document, members in the order below. The fixed members
// (tcString, acString, tcfPolicyVersion, cmpId, cmpVersion, isServiceSpecific,
// useNonStandardTexts, publisherCC, purposeOneTreatment) are written but never read back: a
// record read from a file carries the defaults for them. The maps keep insertion order, also
// when a present key's value changes. Reading replaces: an object or list in the file takes
// the place of the default one; a member missing from the file keeps its default. Only the
// text members may be null.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/storage/JsonField.h"

namespace Pellaro::CMP {

// An ordered map of int32 ids to consents.
using ConsentMap = std::vector<std::pair<std::int32_t, bool>>;

struct Purpose {
    ConsentMap consents;
    Purpose();  // purposes 2..10, all false
    static constexpr auto Fields() { return std::tuple{engine::Field("consents", &Purpose::consents)}; }
};

struct Vendor {
    ConsentMap consents;
    Vendor();  // the 19 vendors of ConsentIDs in their order, all false
    static constexpr auto Fields() { return std::tuple{engine::Field("consents", &Vendor::consents)}; }
};

struct Feature {
    ConsentMap consents;
    Feature();  // MatchAndCombineData, false
    static constexpr auto Fields() { return std::tuple{engine::Field("consents", &Feature::consents)}; }
};

struct LegitimateInterestModel {
    std::string legitimateInterestName;
    std::int32_t purposeID = 0;
    bool isConsented = false;
    LegitimateInterestModel() = default;
    LegitimateInterestModel(std::string name, std::int32_t purpose, bool consented)
        : legitimateInterestName(std::move(name)), purposeID(purpose), isConsented(consented) {}
    static constexpr auto Fields() {
        return std::tuple{engine::Field("legitimateInterestName", &LegitimateInterestModel::legitimateInterestName),
                          engine::Field("purposeID", &LegitimateInterestModel::purposeID),
                          engine::Field("isConsented", &LegitimateInterestModel::isConsented)};
    }
};

struct VendorLegitimateInterests {
    std::string vendorName;
    std::vector<LegitimateInterestModel> legitimateInterests;
    VendorLegitimateInterests() = default;
    // The vendor's 11 interests: purposes 2..11 and its own (-1), all false.
    explicit VendorLegitimateInterests(std::string name);
    static constexpr auto Fields() {
        return std::tuple{engine::Field("vendorName", &VendorLegitimateInterests::vendorName),
                          engine::Field("legitimateInterests", &VendorLegitimateInterests::legitimateInterests)};
    }
};

struct LegitimateInterests {
    std::vector<VendorLegitimateInterests> consents;
    LegitimateInterests();  // 20 vendors, "Pellaro" first
    static constexpr auto Fields() { return std::tuple{engine::Field("consents", &LegitimateInterests::consents)}; }
};

class TCData {
public:
    // The record type's full name: the file's name.
    static constexpr const char* kTypeName = "Pellaro.CMP.TCData";

    TCData();

    const std::string& tcString() const { return tcString_; }
    const std::string& acString() const { return acString_; }
    std::int32_t tcfPolicyVersion() const { return tcfPolicyVersion_; }
    std::int32_t cmpId() const { return cmpId_; }
    std::int32_t cmpVersion() const { return cmpVersion_; }
    bool isServiceSpecific() const { return isServiceSpecific_; }
    bool useNonStandardTexts() const { return useNonStandardTexts_; }
    const std::string& publisherCC() const { return publisherCC_; }
    bool purposeOneTreatment() const { return purposeOneTreatment_; }

    bool gdprApplies = false;
    std::optional<std::string> eventStatus;
    std::optional<std::string> cmpStatus;
    std::int32_t listenerId = 0;
    Purpose purposes;
    Vendor vendors;
    LegitimateInterests legitimateInterests;
    bool IsAlreadyAsked = false;

    static constexpr auto Fields() {
        using T = TCData;
        using engine::Field;
        constexpr auto fixed = engine::JsonFieldMode::WriteOnly;
        return std::tuple{Field("tcString", &T::tcString_, fixed),
                          Field("acString", &T::acString_, fixed),
                          Field("tcfPolicyVersion", &T::tcfPolicyVersion_, fixed),
                          Field("cmpId", &T::cmpId_, fixed),
                          Field("cmpVersion", &T::cmpVersion_, fixed),
                          Field("gdprApplies", &T::gdprApplies),
                          Field("eventStatus", &T::eventStatus),
                          Field("cmpStatus", &T::cmpStatus),
                          Field("listenerId", &T::listenerId),
                          Field("isServiceSpecific", &T::isServiceSpecific_, fixed),
                          Field("useNonStandardTexts", &T::useNonStandardTexts_, fixed),
                          Field("publisherCC", &T::publisherCC_, fixed),
                          Field("purposeOneTreatment", &T::purposeOneTreatment_, fixed),
                          Field("purposes", &T::purposes),
                          Field("vendors", &T::vendors),
                          Field("legitimateInterests", &T::legitimateInterests),
                          Field("IsAlreadyAsked", &T::IsAlreadyAsked)};
    }

private:
    std::string tcString_;
    std::string acString_ = "1~1.35.41.101";
    std::int32_t tcfPolicyVersion_ = 4;
    std::int32_t cmpId_ = 421;
    std::int32_t cmpVersion_ = 1;
    bool isServiceSpecific_ = true;
    bool useNonStandardTexts_ = false;
    std::string publisherCC_ = "IL";
    bool purposeOneTreatment_ = false;
};

}  // namespace Pellaro::CMP
