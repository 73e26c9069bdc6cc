// The consent record's defaults and its default consent string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "consent/record/ConsentEnums.h"
#include "consent/record/TCData.h"
#include "consent/record/TcfString.h"

namespace Pellaro::CMP {
namespace {

// Returns the ids in the map's own order and reports each entry that is switched on. The check is
// an EXPECT, so a wrong value is reported and the list still comes back whole for the caller's
// comparison.
std::vector<std::int32_t> Keys(const ConsentMap& map) {
    std::vector<std::int32_t> keys;
    for (const auto& [k, v] : map) {
        keys.push_back(k);
        EXPECT_FALSE(v);
    }
    return keys;
}

TEST(ConsentRecord, ANewRecordHoldsTheDefaultsInTheirOrder) {
    TCData r;
    // Compared as a sequence, so the right ids in another order fail too. Purposes 1 and 11 have
    // no entry.
    EXPECT_EQ(Keys(r.purposes.consents), (std::vector<std::int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Keys(r.vendors.consents), (std::vector<std::int32_t>{597, 755, 1301, 89, 793, 1697, 2878, 262, 667, 736,
                                                                   2898, 986, 333, 82, 458, 512, 628, 1216, 867}));
    // Stops the test on a wrong count, since front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(r.legitimateInterests.consents.size(), 20u);
    EXPECT_EQ(r.legitimateInterests.consents.front().vendorName, "Pellaro");
    EXPECT_EQ(r.legitimateInterests.consents.back().vendorName, "Verve");
    for (const auto& v : r.legitimateInterests.consents) {
        ASSERT_EQ(v.legitimateInterests.size(), 11u);
        for (const auto& i : v.legitimateInterests) EXPECT_FALSE(i.isConsented);
        EXPECT_EQ(v.legitimateInterests.back().purposeID, -1);
    }
    EXPECT_EQ(r.acString(), "1~1.35.41.101");
    EXPECT_EQ(r.cmpId(), 421);
    EXPECT_EQ(r.tcfPolicyVersion(), 4);
    EXPECT_EQ(r.publisherCC(), "IL");
    EXPECT_TRUE(r.isServiceSpecific());
    EXPECT_FALSE(r.eventStatus.has_value());
    EXPECT_FALSE(r.IsAlreadyAsked);
}

TEST(ConsentRecord, InterestNamesAreTheNamesOfTheirSwitchKinds) {
    TCData r;
    const auto& interests = r.legitimateInterests.consents.front().legitimateInterests;
    // Interest i has the name of switch kind 25 + i: the first is kind 25, the sixth (i = 5) is
    // kind 30, the eleventh is kind 35. Kind 36 is past the last name and gives an empty string.
    for (std::size_t i = 0; i < interests.size(); ++i)
        EXPECT_EQ(interests[i].legitimateInterestName, ToogleTypeName(static_cast<ToogleType>(25 + i)));
    EXPECT_EQ(ToogleTypeName(static_cast<ToogleType>(30)), "MeasureAdvertisingPerfomance");
    for (const auto& interest : interests) EXPECT_NE(interest.legitimateInterestName, "StoreAndAccessInformation");
    EXPECT_EQ(ToogleTypeName(static_cast<ToogleType>(36)), "");
    EXPECT_EQ(EventStatusName(EventStatus::useractioncomplete), "useractioncomplete");
}

TEST(ConsentString, TheDefaultStringIsTheTwoSegmentsOfItsFieldValues) {
    const std::string& s = DefaultConsentString();
    ASSERT_EQ(s.size(), 240u);
    const auto dot = s.find('.');
    // The lengths add up as 44 characters of core segment, one dot and 195 of disclosed vendors:
    // 240.
    ASSERT_EQ(dot, 44u);
    EXPECT_EQ(s.size() - dot - 1, 195u);
    EXPECT_EQ(s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."), std::string::npos);
    auto core = DecodeCoreSegment(s.substr(0, dot));
    // A failed decode gives an empty optional, so the test must stop here before reading through
    // it.
    ASSERT_TRUE(core);
    EXPECT_EQ(*core, DefaultCoreSegment());
    // These values belong to the string and not to the record's fields: the id is 177 here but 421
    // in TCData, the country IS here but IL there.
    EXPECT_EQ(core->cmpId, 177);
    EXPECT_EQ(core->vendorListVersion, 153);
    EXPECT_EQ(core->publisherCC, "IS");
    EXPECT_EQ(core->consentLanguage, "EN");
    EXPECT_EQ(core->createdDeciseconds, 16981415532);  // 2023-10-24 09:59:13.2 UTC
    EXPECT_TRUE(core->purposesConsent.empty());
    EXPECT_TRUE(core->vendorConsents.empty());
    auto disclosed = DecodeDisclosedVendors(s.substr(dot + 1));
    ASSERT_TRUE(disclosed);
    EXPECT_EQ(disclosed->maxVendorId, 1142);
    EXPECT_EQ(disclosed->vendors.size(), 792u);
    EXPECT_EQ(TCData().tcString(), s);
}

TEST(ConsentString, SegmentsRoundTripAndGarbageIsRefused) {
    // 24 is the last bit of the purposes field, and vendors 2 and 755 lie far apart, so both the
    // field's end and long gaps must survive the trip.
    TcfCoreSegment c = DefaultCoreSegment();
    c.purposesConsent = {1, 3, 24};
    c.vendorConsents = {2, 755};
    c.vendorLegitimateInterests = {9};
    c.specialFeatureOptIns = {1};
    c.isServiceSpecific = true;
    EXPECT_EQ(DecodeCoreSegment(EncodeCoreSegment(c)), c);
    // The star is outside the base64 alphabet. The next input has valid characters but holds just
    // 24 bits, too few for a core segment.
    EXPECT_FALSE(DecodeCoreSegment("not*base64"));
    EXPECT_FALSE(DecodeCoreSegment("AAAA"));
    // Well-formed text of the wrong segment kind must be refused as well.
    EXPECT_FALSE(DecodeDisclosedVendors(EncodeCoreSegment(c)));
}

}  // namespace
}  // namespace Pellaro::CMP
