#pragma once
// Our own writer and reader of TCF version 2 consent strings: segments of bit fields in the
// framework's order, each padded to whole bytes and written as URL-safe base64 without
// padding, joined by ".". The writer covers what the default consent string needs: the core
// segment (bit-field vendor sections, publisher restrictions as a count of 0) and the
// disclosed-vendors segment; the reader reads both back for checks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pellaro::CMP {

struct TcfCoreSegment {
    int version = 2;
    std::int64_t createdDeciseconds = 0;  // since the Unix epoch, UTC
    std::int64_t lastUpdatedDeciseconds = 0;
    int cmpId = 0;
    int cmpVersion = 0;
    int consentScreen = 0;
    std::string consentLanguage = "EN";  // two letters A-Z
    int vendorListVersion = 0;
    int tcfPolicyVersion = 0;
    bool isServiceSpecific = false;
    bool useNonStandardTexts = false;
    std::vector<int> specialFeatureOptIns;     // ids 1..12
    std::vector<int> purposesConsent;          // ids 1..24
    std::vector<int> purposesLITransparency;   // ids 1..24
    bool purposeOneTreatment = false;
    std::string publisherCC = "AA";
    std::vector<int> vendorConsents;           // ids, bit field up to the largest
    std::vector<int> vendorLegitimateInterests;
    int publisherRestrictionCount = 0;         // the writer writes no restriction entries

    bool operator==(const TcfCoreSegment&) const = default;
};

struct TcfDisclosedVendors {
    int maxVendorId = 0;
    std::vector<int> vendors;  // ascending ids, each <= maxVendorId

    bool operator==(const TcfDisclosedVendors&) const = default;
};

std::string EncodeCoreSegment(const TcfCoreSegment& core);
std::string EncodeDisclosedVendors(const TcfDisclosedVendors& disclosed);
// Null for text that is not such a segment.
std::optional<TcfCoreSegment> DecodeCoreSegment(std::string_view text);
std::optional<TcfDisclosedVendors> DecodeDisclosedVendors(std::string_view text);

// The fixed default consent string of a new consent record, made from its field values:
// nothing consented, version 2, created and updated 2023-10-24 09:59:13.2 UTC, CMP 177
// version 1, screen 1, EN, vendor list 153, policy 2, publisher country IS; 792 of the vendor
// ids 1..1142 disclosed.
const std::string& DefaultConsentString();
TcfCoreSegment DefaultCoreSegment();
TcfDisclosedVendors DefaultDisclosedVendors();

}  // namespace Pellaro::CMP
