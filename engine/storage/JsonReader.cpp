/*
 * Turns parsed JSON into typed values and keeps the first problem met, together with the place
 * where it was found. Scope objects extend path_ while a caller is inside a member or element and
 * cut it back afterwards, so an error can name a spot such as items[2].id. The value readers set
 * their target only on success; otherwise they record a problem and return false. Parsing, loading
 * and member lookup also stop at once when an earlier problem is held, so callers can chain steps
 * and check at the end.
 */
#include "engine/storage/JsonReader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/platform/LogEscape.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

// Member names come from the document: shown escaped, and long ones cut.
constexpr std::size_t kMaxNameInPath = 64;

// Only printable ASCII without quotes or backslashes goes into a path as it stands. A name of 65
// bytes, or one with an accented letter, is quoted instead.
bool PlainName(std::string_view name) {
    if (name.size() > kMaxNameInPath) return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f || c == '\\' || c == '"') return false;
    }
    return true;
}

template <class T>
std::string Shortest(T v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // Formats in the type's own precision: the float 0.1 gives "0.1", while widened to double it
    // would give 0.10000000149011612. That is why Number has separate float and double overloads.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace

JsonReader::JsonReader(std::string_view file) : file_(file) {}

void JsonReader::Fail(std::string_view what) {
    // Later problems are dropped, since they often only follow from the first.
    if (!problem_.empty()) return;
    // An empty text would leave problem_ empty, and the failure would look as if it had not
    // happened, so it gets a default wording.
    problem_ = what.empty() ? std::string("is not valid") : std::string(what);
    // Copied now because the enclosing scopes shorten path_ as the failed calls return.
    errorPath_ = path_;
    error_.clear();
    // File "cards.json", path "items[2]" and problem "is missing" give "cards.json: items[2]: is
    // missing". Parts that are empty are left out with their colon.
    if (!file_.empty()) error_.append(file_).append(": ");
    if (!errorPath_.empty()) error_.append(errorPath_).append(": ");
    error_.append(problem_);
}

void JsonReader::FailType(std::string_view expected, const Json& found) {
    std::string text = "expected ";
    text.append(expected);
    text.append(", found ");
    // is_number is true for fractions too, so the float test has to come first.
    if (found.is_number_float()) text.append("a fractional number");
    else if (found.is_number()) text.append("an integer");
    else if (found.is_object() || found.is_array()) text.append(std::string("an ") + found.type_name());
    else if (found.is_null()) text.append("null");
    else text.append(std::string("a ") + found.type_name());
    Fail(text);
}

std::string JsonReader::Quote(std::string_view text) { return QuoteForLog(text); }

std::string JsonReader::Number(double v) { return Shortest(v); }
std::string JsonReader::Number(float v) { return Shortest(v); }
std::string JsonReader::Number(std::int64_t v) { return std::to_string(v); }

// mark_ is the path's length before this scope adds to it. Inside "a", member "b" makes "a.b" with
// a mark of 1; at the top level no dot is added.
JsonReader::Scope::Scope(JsonReader& reader, std::string_view member) : reader_(reader), mark_(reader.path_.size()) {
    if (!reader_.path_.empty()) reader_.path_.push_back('.');
    if (PlainName(member)) reader_.path_.append(member);
    else reader_.path_.append(QuoteForLog(member, kMaxNameInPath));
}

JsonReader::Scope::Scope(JsonReader& reader, std::size_t index) : reader_(reader), mark_(reader.path_.size()) {
    reader_.path_.push_back('[');
    reader_.path_.append(std::to_string(index));
    reader_.path_.push_back(']');
}

// Cuts off what was added since the mark. This is right only when scopes end in the reverse order
// of their creation, as local variables do.
JsonReader::Scope::~Scope() { reader_.path_.resize(mark_); }

bool JsonReader::Parse(std::string_view text, const JsonLimits& limits, Json& out) {
    if (!ok()) return false;
    Result<Json> parsed = JsonText::Parse(text, limits);
    if (!parsed) {
        Fail("not a valid JSON document: " + parsed.error());
        return false;
    }
    out = std::move(parsed).value();
    return true;
}

bool JsonReader::Load(const std::string& path, const JsonLimits& limits, Json& out) {
    if (!ok()) return false;
    Result<std::string> read = Files::ReadAllText(path, limits.maxBytes);
    if (!read) {
        Fail("cannot be read: " + read.error());
        return false;
    }
    return Parse(read.value(), limits, out);
}

// Refuses members outside the allowed list, so a misspelt name is reported instead of ignored.
// Allowed names that are absent pass here; RequiredMember reports those.
bool JsonReader::Object(const Json& v, Members allowed) {
    if (!ok() || !ExpectObject(v)) return false;
    for (auto it = v.begin(); it != v.end(); ++it) {
        bool known = false;
        for (std::string_view name : allowed) known = known || name == it.key();
        if (!known) {
            // Puts the unknown name into the path, so the error points at the member and not at
            // the record around it.
            Scope s(*this, it.key());
            Fail("is not a field of this record");
            return false;
        }
    }
    return true;
}

// The pointer leads into `object`, so it is good only while that document lives unchanged. Null
// means that a problem is held, from here or from earlier.
const Json* JsonReader::RequiredMember(const Json& object, std::string_view name) {
    if (!ok() || !ExpectObject(object)) return nullptr;
    auto it = object.find(name);
    if (it == object.end()) {
        Scope s(*this, name);
        Fail("is missing");
        return nullptr;
    }
    return &*it;
}

// Null can mean an absent member, which is no problem, or a failure; ok() tells the two apart.
const Json* JsonReader::OptionalMember(const Json& object, std::string_view name) {
    if (!ok() || !ExpectObject(object)) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

bool JsonReader::ReadName(const Json& v, std::string_view noun, std::span<const std::string_view> names,
                          std::size_t& index) {
    std::string text;
    if (!ReadString(v, text)) return false;
    // The match is exact, including case, and `index` is the position in `names`. For "green"
    // among red and blue with the noun "a color", the error ends in "is not a color (red, blue)".
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) {
            index = i;
            return true;
        }
    std::string problem = Quote(text) + " is not " + std::string(noun.empty() ? "a known name" : noun) + " (";
    for (std::size_t i = 0; i < names.size(); ++i) problem.append(i == 0 ? "" : ", ").append(names[i]);
    problem.append(")");
    Fail(problem);
    return false;
}

bool JsonReader::CheckCount(std::size_t size, JsonCount count) {
    // Both bounds are inclusive: with 1 to 3, sizes 0 and 4 are refused, and 0 gets its own
    // wording.
    if (size < count.min) {
        Fail(size == 0 ? std::string("must not be empty")
                       : "has " + std::to_string(size) + " elements, fewer than " + std::to_string(count.min));
        return false;
    }
    if (size > count.max) {
        Fail("has " + std::to_string(size) + " elements, more than the limit of " + std::to_string(count.max));
        return false;
    }
    return true;
}

void JsonReader::FailRange(const std::string& value, const std::string& min, const std::string& max) {
    Fail(value + " is out of range " + min + " to " + max);
}

bool JsonReader::ReadBool(const Json& v, bool& out) {
    if (!v.is_boolean()) {
        FailType("true or false", v);
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool JsonReader::ReadInt64(const Json& v, std::int64_t& out) {
    // The library counts unsigned numbers as integers too, and its parser stores non-negative ones
    // as unsigned. They are left to the branch below, which checks their range.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        out = v.get<std::int64_t>();
        return true;
    }
    if (v.is_number_unsigned()) {
        std::uint64_t u = v.get<std::uint64_t>();
        // Without this check 9223372036854775808, one above the largest signed value, would turn
        // negative in the cast.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail("integer " + std::to_string(u) + " is out of the 64-bit range");
            return false;
        }
        out = static_cast<std::int64_t>(u);
        return true;
    }
    // A number written with a fraction ends up here even when it is whole, so 3.0 is refused.
    FailType("an integer", v);
    return false;
}

bool JsonReader::ReadInt32(const Json& v, std::int32_t& out) {
    // Tested before the 64-bit read so that a value like 10000000000000000000 is reported against
    // the 32-bit range, not the 64-bit one.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) {
        Fail("integer " + std::to_string(v.get<std::uint64_t>()) + " is out of the 32-bit range");
        return false;
    }
    std::int64_t wide = 0;
    if (!ReadInt64(v, wide)) return false;
    if (wide < INT32_MIN || wide > INT32_MAX) {
        Fail("integer " + std::to_string(wide) + " is out of the 32-bit range");
        return false;
    }
    out = static_cast<std::int32_t>(wide);
    return true;
}

bool JsonReader::ReadDouble(const Json& v, double& out) {
    if (v.is_number()) {
        out = v.get<double>();
        return true;
    }
    if (v.is_string()) {
        // JSON has no numbers for these three values, so they travel as the strings
        // JsonCodec<double> writes. Other strings, even "1.5", are refused.
        const auto& s = v.get_ref<const std::string&>();
        if (s == "NaN") out = std::numeric_limits<double>::quiet_NaN();
        else if (s == "Infinity") out = std::numeric_limits<double>::infinity();
        else if (s == "-Infinity") out = -std::numeric_limits<double>::infinity();
        else {
            FailType("a number", v);
            return false;
        }
        return true;
    }
    FailType("a number", v);
    return false;
}

bool JsonReader::ReadFloat(const Json& v, float& out) {
    double wide = 0.0;
    if (!ReadDouble(v, wide)) return false;
    // Values up to half a step above the largest float still round to it (the shortest
    // text of FLT_MAX reads back as a slightly larger double).
    static const double kFloatOverflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // The bound is 2^128 - 2^103, halfway between the largest float and 2^128. The halfway value
    // itself would round to infinity, hence >=. So 3.4028235e38 passes and 1e39 fails, while an
    // infinity spelled out in the document is let through.
    if (std::isfinite(wide) && std::fabs(wide) >= kFloatOverflow) {
        Fail("number is out of the float range");
        return false;
    }
    out = static_cast<float>(wide);
    return true;
}

bool JsonReader::ReadString(const Json& v, std::string& out) {
    if (!v.is_string()) {
        FailType("a string", v);
        return false;
    }
    out = v.get_ref<const std::string&>();
    return true;
}

bool JsonReader::ReadString(const Json& v, std::string& out, JsonLength length) {
    // Read into a local first, so `out` keeps its value when the length is wrong. The lengths
    // count bytes, so a UTF-8 "é" counts as 2.
    std::string text;
    if (!ReadString(v, text)) return false;
    if (text.size() < length.min) {
        Fail(text.empty() ? std::string("must not be empty")
                          : "is shorter than " + std::to_string(length.min) + " bytes");
        return false;
    }
    if (text.size() > length.max) {
        Fail("is longer than " + std::to_string(length.max) + " bytes");
        return false;
    }
    out = std::move(text);
    return true;
}

bool JsonReader::ReadNullableString(const Json& v, std::optional<std::string>& out) {
    // Null and "" stay distinct: null empties the optional, while "" sets it to an empty text.
    if (v.is_null()) {
        out.reset();
        return true;
    }
    if (!v.is_string()) {
        FailType("a string or null", v);
        return false;
    }
    out = v.get_ref<const std::string&>();
    return true;
}

bool JsonReader::ExpectObject(const Json& v) {
    if (v.is_object()) return true;
    FailType("an object", v);
    return false;
}

bool JsonReader::ExpectArray(const Json& v) {
    if (v.is_array()) return true;
    FailType("an array", v);
    return false;
}

// Accepts just one spelling for a number, so two different member names cannot mean the same key.
// "7" and "-7" pass; "07", "+7", "-0" and an empty name are refused.
bool JsonReader::ReadIntKey(std::string_view name, std::int32_t& out) {
    bool canonical = !name.empty();
    std::string_view digits = name;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0') || name == "-0") canonical = false;
    std::int32_t value = 0;
    if (canonical) {
        auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
        // The whole name must be used up: "12a" stops at the letter and fails, and 2147483648
        // fails as out of range.
        canonical = ec == std::errc() && end == name.data() + name.size();
    }
    if (!canonical) {
        Fail("member name is not a 32-bit integer in decimal");
        return false;
    }
    out = value;
    return true;
}

}  // namespace engine
