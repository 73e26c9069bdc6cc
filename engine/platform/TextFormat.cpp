/*
 * Formats floats, doubles, flags and padded integers. Both floating types share one template, so a
 * float gets the shortest digits for a float: 0.1f gives "0.1", where widening it to double first
 * would give a longer tail.
 */
#include "engine/platform/TextFormat.h"

#include <charconv>
#include <cmath>

namespace engine::TextFormat {
namespace {

template <class T>
std::string Shortest(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // also for -0
    char buffer[64];
    // to_chars ignores the locale and picks the shorter of fixed and exponent form, so 1e20
    // becomes "1e+20".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

std::string Double(double value) { return Shortest(value); }
std::string Float(float value) { return Shortest(value); }
std::string Bool(bool value) { return value ? "True" : "False"; }

std::string ZeroPadded(std::int64_t value, int digits) {
    const bool negative = value < 0;
    // Magnitude as unsigned, so INT64_MIN is fine.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string text = std::to_string(magnitude);
    // Compared as int, so a negative digits skips the unsigned subtraction, which would wrap.
    if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    return negative ? "-" + text : text;
}

}  // namespace engine::TextFormat
