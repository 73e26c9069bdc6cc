/*
 * Translates between HTML colour strings and Color. Parsing branches on a leading '#': hex digits
 * go through ParseHex, anything else is looked up in the kNamed table, and both paths build the
 * result from bytes through Color32. Formatting also goes through Color32, so components are
 * clamped and rounded to bytes before they are written as digits.
 */
#include "engine/math/ColorUtility.h"

#include <cstdint>

#include "engine/math/Color32.h"

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

// Names must be lower case, because EqualsIgnoreCase folds only the caller's text. The colours are
// packed as 0xRRGGBB.
constexpr NamedColor kNamed[] = {
    {"red", 0xFF0000},     {"cyan", 0x00FFFF},      {"blue", 0x0000FF},   {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080},  {"yellow", 0xFFFF00}, {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF}, {"white", 0xFFFFFF},     {"silver", 0xC0C0C0}, {"grey", 0x808080},
    {"black", 0x000000},   {"orange", 0xFFA500},    {"brown", 0xA52A2A},  {"maroon", 0x800000},
    {"green", 0x008000},   {"olive", 0x808000},     {"navy", 0x000080},   {"teal", 0x008080},
    {"aqua", 0x00FFFF},    {"magenta", 0xFF00FF},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds ASCII letters in a only, so b must already be lower case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// The Color32 converts implicitly to the returned Color, dividing each byte by 255.
Color FromBytes(int r, int g, int b, int a) {
    return Color32(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                   static_cast<std::uint8_t>(a));
}

// The caller must pass at most 8 characters, the size of digits. Leaves color untouched on
// failure.
bool ParseHex(std::string_view hex, Color& color) {
    int digits[8];
    for (std::size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return false;
    }
    switch (hex.size()) {
        case 3:
        case 4: {
            // Alpha keeps 15 when only three digits are given, which the scaling below turns into
            // 255.
            int c[4] = {15, 15, 15, 15};
            for (std::size_t i = 0; i < hex.size(); ++i) c[i] = digits[i];
            // Multiplying by 17 repeats the digit: A is 10, and 10 * 17 = 170 = 0xAA.
            color = FromBytes(c[0] * 17, c[1] * 17, c[2] * 17, c[3] * 17);
            return true;
        }
        case 6:
        case 8: {
            int c[4] = {255, 255, 255, 255};
            // Each pair is high digit first: "A5" gives 10 * 16 + 5 = 165. With three pairs c[3]
            // stays 255, opaque.
            for (std::size_t i = 0; i < hex.size() / 2; ++i) c[i] = digits[2 * i] * 16 + digits[2 * i + 1];
            color = FromBytes(c[0], c[1], c[2], c[3]);
            return true;
        }
        // Other lengths are rejected, including a lone '#', which arrives here as an empty string.
        default: return false;
    }
}

void AppendHexByte(std::string& out, std::uint8_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[v >> 4]);
    out.push_back(kDigits[v & 15]);
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view html, Color& color) {
    // Set before any check so that each failing return leaves the colour clear.
    color = Color::clear();
    if (html.empty()) return false;
    if (html[0] == '#') {
        std::string_view hex = html.substr(1);
        // Must come before ParseHex, whose digit buffer holds 8 entries.
        if (hex.size() > 8) return false;
        Color parsed;
        if (!ParseHex(hex, parsed)) return false;
        color = parsed;
        return true;
    }
    for (const NamedColor& n : kNamed) {
        if (EqualsIgnoreCase(html, n.name)) {
            // Unpacks the bytes from the top down: orange, 0xFFA500, gives 255, 165, 0.
            color = FromBytes((n.rgb >> 16) & 0xFF, (n.rgb >> 8) & 0xFF, n.rgb & 0xFF, 255);
            return true;
        }
    }
    return false;
}

std::string ColorUtility::ToHtmlStringRGB(Color color) {
    Color32 c(color);
    std::string out;
    AppendHexByte(out, c.r);
    AppendHexByte(out, c.g);
    AppendHexByte(out, c.b);
    return out;
}

std::string ColorUtility::ToHtmlStringRGBA(Color color) {
    Color32 c(color);
    // Starts from the six RGB digits, so the two formats agree on them and differ only by the
    // alpha pair.
    std::string out = ToHtmlStringRGB(color);
    AppendHexByte(out, c.a);
    return out;
}

}  // namespace engine
