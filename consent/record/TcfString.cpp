/*
 * Writes and reads consent string segments as a run of bits that is cut into 6-bit characters. The
 * encoders push fields into a BitWriter in a fixed order and the decoders pull them from a
 * BitReader in the same order, so a change of order or width on one side must be made on the
 * other. Nothing in the text marks where a field starts. The default string is made by encoding
 * two fixed segments and joining them with a dot.
 */
#include "consent/record/TcfString.h"

#include <algorithm>

namespace Pellaro::CMP {
namespace {

// A character's index is its 6-bit value: 'A' is 0, '-' is 62 and '_' is 63.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

class BitWriter {
public:
    // Highest bit first: Put(2, 6) appends 000010. Bits of the value above the given width are
    // dropped.
    void Put(std::uint64_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) bits_.push_back(((value >> i) & 1u) != 0);
    }
    void Flag(bool b) { Put(b ? 1 : 0, 1); }
    // Six bits per letter with 'A' as 0, so "EN" becomes 4 and 13. A missing letter is written as
    // 0, the same as 'A'.
    void Letters(std::string_view two) {
        for (int i = 0; i < 2; ++i) Put(i < static_cast<int>(two.size()) ? static_cast<std::uint64_t>(two[static_cast<std::size_t>(i)] - 'A') : 0, 6);
    }
    // The first bit stands for id 1. Order and duplicates in the list make no difference, and ids
    // outside 1..bits are left out.
    void Field(const std::vector<int>& ids, int bits) {
        for (int id = 1; id <= bits; ++id) Flag(std::find(ids.begin(), ids.end(), id) != ids.end());
    }
    // Whole bytes, then base64url without padding.
    std::string Text() const {
        // Padding goes into a copy, so the writer's own bits stay as they were.
        std::vector<bool> b = bits_;
        while (b.size() % 8 != 0) b.push_back(false);
        std::string out;
        for (std::size_t i = 0; i < b.size(); i += 6) {
            int v = 0;
            // The last group may run past the end; its missing low bits count as 0.
            for (std::size_t k = 0; k < 6; ++k) v = (v << 1) | (i + k < b.size() && b[i + k] ? 1 : 0);
            out += kAlphabet[v];
        }
        return out;
    }

private:
    std::vector<bool> bits_;
};

class BitReader {
public:
    // Stops at the first character outside the alphabet and marks the reader bad. The dot between
    // segments is such a character, so a joined string must be split before it is read.
    explicit BitReader(std::string_view text) {
        for (char c : text) {
            const char* at = std::find(kAlphabet, kAlphabet + 64, c);
            if (at == kAlphabet + 64) {
                bad_ = true;
                return;
            }
            const int v = static_cast<int>(at - kAlphabet);
            for (int i = 5; i >= 0; --i) bits_.push_back(((v >> i) & 1) != 0);
        }
    }
    // Running out of bits returns 0 and sets bad_, which is never cleared. Callers can therefore
    // read a whole segment and check bad() once at the end.
    std::uint64_t Get(int bits) {
        std::uint64_t v = 0;
        for (int i = 0; i < bits; ++i) {
            if (pos_ >= bits_.size()) {
                bad_ = true;
                return 0;
            }
            v = (v << 1) | (bits_[pos_++] ? 1u : 0u);
        }
        return v;
    }
    bool Flag() { return Get(1) != 0; }
    std::string Letters() {
        std::string s;
        for (int i = 0; i < 2; ++i) s += static_cast<char>('A' + Get(6));
        return s;
    }
    // Ids come out ascending and without duplicates, so a segment equals its decoded copy only if
    // its lists were in that form.
    std::vector<int> Field(int bits) {
        std::vector<int> ids;
        for (int id = 1; id <= bits; ++id)
            if (Flag()) ids.push_back(id);
        return ids;
    }
    bool bad() const { return bad_; }

private:
    std::vector<bool> bits_;
    std::size_t pos_ = 0;
    bool bad_ = false;
};

// An empty list gives 0, which makes its vendor section 17 bits long: the 16-bit maximum and the
// encoding flag.
int MaxOf(const std::vector<int>& ids) { return ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end()); }

void VendorSection(BitWriter& w, const std::vector<int>& ids) {
    const int max = MaxOf(ids);
    w.Put(static_cast<std::uint64_t>(max), 16);
    w.Flag(false);  // bit-field encoding
    w.Field(ids, max);
}

// After a null result the reader stands in the middle of a section, so the caller must discard
// what it reads next.
std::optional<std::vector<int>> ReadVendorSection(BitReader& r) {
    const int max = static_cast<int>(r.Get(16));
    if (r.Flag()) return std::nullopt;  // range encoding: not written by us
    return r.Field(max);
}

}  // namespace

// With no vendors the fields add up to 259 bits, padded to 264, which is 44 characters.
std::string EncodeCoreSegment(const TcfCoreSegment& c) {
    BitWriter w;
    w.Put(static_cast<std::uint64_t>(c.version), 6);
    w.Put(static_cast<std::uint64_t>(c.createdDeciseconds), 36);
    w.Put(static_cast<std::uint64_t>(c.lastUpdatedDeciseconds), 36);
    w.Put(static_cast<std::uint64_t>(c.cmpId), 12);
    w.Put(static_cast<std::uint64_t>(c.cmpVersion), 12);
    w.Put(static_cast<std::uint64_t>(c.consentScreen), 6);
    w.Letters(c.consentLanguage);
    w.Put(static_cast<std::uint64_t>(c.vendorListVersion), 12);
    w.Put(static_cast<std::uint64_t>(c.tcfPolicyVersion), 6);
    w.Flag(c.isServiceSpecific);
    w.Flag(c.useNonStandardTexts);
    w.Field(c.specialFeatureOptIns, 12);
    w.Field(c.purposesConsent, 24);
    w.Field(c.purposesLITransparency, 24);
    w.Flag(c.purposeOneTreatment);
    w.Letters(c.publisherCC);
    VendorSection(w, c.vendorConsents);
    VendorSection(w, c.vendorLegitimateInterests);
    w.Put(static_cast<std::uint64_t>(c.publisherRestrictionCount), 12);
    return w.Text();
}

// For a maximum id of 1142 this is 3 + 16 + 1 + 1142 = 1162 bits, padded to 1168 and written as
// 195 characters.
std::string EncodeDisclosedVendors(const TcfDisclosedVendors& d) {
    BitWriter w;
    w.Put(1, 3);  // segment type: disclosed vendors
    w.Put(static_cast<std::uint64_t>(d.maxVendorId), 16);
    w.Flag(false);
    w.Field(d.vendors, d.maxVendorId);
    return w.Text();
}

std::optional<TcfCoreSegment> DecodeCoreSegment(std::string_view text) {
    BitReader r(text);
    TcfCoreSegment c;
    c.version = static_cast<int>(r.Get(6));
    c.createdDeciseconds = static_cast<std::int64_t>(r.Get(36));
    c.lastUpdatedDeciseconds = static_cast<std::int64_t>(r.Get(36));
    c.cmpId = static_cast<int>(r.Get(12));
    c.cmpVersion = static_cast<int>(r.Get(12));
    c.consentScreen = static_cast<int>(r.Get(6));
    c.consentLanguage = r.Letters();
    c.vendorListVersion = static_cast<int>(r.Get(12));
    c.tcfPolicyVersion = static_cast<int>(r.Get(6));
    c.isServiceSpecific = r.Flag();
    c.useNonStandardTexts = r.Flag();
    c.specialFeatureOptIns = r.Field(12);
    c.purposesConsent = r.Field(24);
    c.purposesLITransparency = r.Field(24);
    c.purposeOneTreatment = r.Flag();
    c.publisherCC = r.Letters();
    auto consents = ReadVendorSection(r);
    auto interests = ReadVendorSection(r);
    c.publisherRestrictionCount = static_cast<int>(r.Get(12));
    // One check covers all the reads above, as a failed read yields zeros and goes on. The
    // optionals may be opened only after it.
    if (r.bad() || !consents || !interests || c.version != 2) return std::nullopt;
    c.vendorConsents = *consents;
    c.vendorLegitimateInterests = *interests;
    return c;
}

std::optional<TcfDisclosedVendors> DecodeDisclosedVendors(std::string_view text) {
    BitReader r(text);
    // Empty text reads as 0 and is refused here. So is a version 2 core segment, whose first three
    // bits are 000.
    if (r.Get(3) != 1) return std::nullopt;
    TcfDisclosedVendors d;
    d.maxVendorId = static_cast<int>(r.Get(16));
    if (r.Flag()) return std::nullopt;
    d.vendors = r.Field(d.maxVendorId);
    if (r.bad()) return std::nullopt;
    return d;
}

TcfCoreSegment DefaultCoreSegment() {
    TcfCoreSegment c;
    // 2023-10-24 09:59:13.2 UTC.
    c.createdDeciseconds = 16981415532;
    c.lastUpdatedDeciseconds = c.createdDeciseconds;
    c.cmpId = 177;
    c.cmpVersion = 1;
    c.consentScreen = 1;
    c.consentLanguage = "EN";
    c.vendorListVersion = 153;
    c.tcfPolicyVersion = 2;
    c.publisherCC = "IS";
    return c;
}

TcfDisclosedVendors DefaultDisclosedVendors() {
    // A fixed choice of 792 ids spread over 1..1142: the first seven of every ten, from the
    // start, until 792 are marked.
    TcfDisclosedVendors d;
    d.maxVendorId = 1142;
    // The first 113 tens give 791 ids, up to 1127, and 1131 is the last one added. The bits for
    // 1132 to 1142 are still written, as zeros, because maxVendorId sets the length of the field.
    for (int id = 1; id <= 1142 && d.vendors.size() < 792; ++id)
        if ((id - 1) % 10 < 7) d.vendors.push_back(id);
    return d;
}

const std::string& DefaultConsentString() {
    // Encoded once, on the first call; later calls return a reference to the same string.
    static const std::string text = EncodeCoreSegment(DefaultCoreSegment()) + "." + EncodeDisclosedVendors(DefaultDisclosedVendors());
    return text;
}

}  // namespace Pellaro::CMP
