#include "engine/storage/JsonReader.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

void JsonReader::Fail(std::string_view what) {
    if (!error_.empty()) return;
    if (path_.empty()) {
        error_ = "document: ";
    } else {
        error_ = "member \"";
        error_.append(path_);
        error_.append("\": ");
    }
    error_.append(what);
}

void JsonReader::FailType(std::string_view expected, const Json& found) {
    std::string text = "expected ";
    text.append(expected);
    text.append(", found ");
    if (found.is_number_float()) text.append("a fractional number");
    else if (found.is_number()) text.append("an integer");
    else if (found.is_object() || found.is_array()) text.append(std::string("an ") + found.type_name());
    else if (found.is_null()) text.append("null");
    else text.append(std::string("a ") + found.type_name());
    Fail(text);
}

JsonReader::Scope::Scope(JsonReader& reader, std::string_view member) : reader_(reader), mark_(reader.path_.size()) {
    if (!reader_.path_.empty()) reader_.path_.push_back('.');
    reader_.path_.append(member);
}

JsonReader::Scope::Scope(JsonReader& reader, std::size_t index) : reader_(reader), mark_(reader.path_.size()) {
    reader_.path_.push_back('[');
    reader_.path_.append(std::to_string(index));
    reader_.path_.push_back(']');
}

JsonReader::Scope::~Scope() { reader_.path_.resize(mark_); }

bool JsonReader::ReadBool(const Json& v, bool& out) {
    if (!v.is_boolean()) {
        FailType("true or false", v);
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool JsonReader::ReadInt64(const Json& v, std::int64_t& out) {
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        out = v.get<std::int64_t>();
        return true;
    }
    if (v.is_number_unsigned()) {
        std::uint64_t u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail("integer " + std::to_string(u) + " is out of the 64-bit range");
            return false;
        }
        out = static_cast<std::int64_t>(u);
        return true;
    }
    FailType("an integer", v);
    return false;
}

bool JsonReader::ReadInt32(const Json& v, std::int32_t& out) {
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

bool JsonReader::ReadNullableString(const Json& v, std::optional<std::string>& out) {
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

bool JsonReader::ReadIntKey(std::string_view name, std::int32_t& out) {
    bool canonical = !name.empty();
    std::string_view digits = name;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0') || name == "-0") canonical = false;
    std::int32_t value = 0;
    if (canonical) {
        auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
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
