/*
 * Makes outside text fit for one log line by walking it once, ASCII byte by byte and anything
 * above it one UTF-8 sequence at a time. Each step turns its input into one piece, either the
 * character itself or a visible escape, and a piece is added whole or the walk ends there, so a
 * cut never splits an escape or a character. The quoted form and the URL form both go through that
 * walk. Nothing is shared between calls, so they need no lock or order.
 */
#include "engine/platform/LogEscape.h"

#include <cstdint>

namespace engine {
namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string ByteEscape(unsigned char c) {
    switch (c) {
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: break;
    }
    // The high four bits give the first digit and the low four the second: 0x1b splits into 1 and
    // 11 and is written \x1b. Small values keep their leading zero, so the escape has a fixed
    // width.
    return std::string{'\\', 'x', kHex[c >> 4], kHex[c & 15]};
}

std::string CodePointEscape(std::uint32_t cp) {
    std::string out = "\\u{";
    bool started = false;
    for (int shift = 20; shift >= 0; shift -= 4) {
        unsigned digit = (cp >> shift) & 15u;
        if (digit != 0 || started || shift == 0) {
            out.push_back(kHex[digit]);
            started = true;
        }
    }
    out.push_back('}');
    return out;
}

// Characters that are valid UTF-8 yet change how a line reads: C1 controls, line and
// paragraph separators, and the marks that reverse or isolate the direction of text.
bool Disguising(std::uint32_t cp) {
    // The last value, 0xfeff, is the byte order mark, which takes no visible space.
    return (cp >= 0x80 && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x200e && cp <= 0x200f) ||
           (cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xfeff;
}

// Length of the well-formed UTF-8 sequence at text[i] (0 if it is not one), and its code point.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, std::uint32_t& cp) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length;
    std::uint32_t min;
    // Leads 0xc0 and 0xc1 could only begin overlong forms, and those above 0xf4 only code points
    // past 0x10ffff, so they end in the return of 0. min is the smallest code point that needs the
    // given length.
    if (lead >= 0xc2 && lead <= 0xdf) length = 2, cp = lead & 0x1fu, min = 0x80;
    else if (lead >= 0xe0 && lead <= 0xef) length = 3, cp = lead & 0x0fu, min = 0x800;
    else if (lead >= 0xf0 && lead <= 0xf4) length = 4, cp = lead & 0x07u, min = 0x10000;
    else return 0;
    // Must come before the loop, which reads up to length - 1 bytes past the lead; a sequence cut
    // off by the end of the text counts as malformed.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        unsigned char c = byte(i + k);
        if ((c & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: e2 80 ae starts as 2, becomes 0x80 and ends as
        // 0x202e.
        cp = (cp << 6) | (c & 0x3fu);
    }
    // Refuses overlong spellings (e0 80 af comes out as 0x2f, below 0x800) and the surrogate
    // range, which UTF-8 does not allow.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return length;
}

}  // namespace

std::string EscapeForLog(std::string_view text, std::size_t maxBytes) {
    std::string out;
    out.reserve(text.size() < maxBytes ? text.size() : maxBytes);
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t used = 1;
        std::string piece;
        if (c < 0x20 || c == 0x7f) {
            piece = ByteEscape(c);
        } else if (c == '\\' || c == '"') {
            piece = {'\\', static_cast<char>(c)};
        } else if (c < 0x80) {
            piece = std::string(1, static_cast<char>(c));
        } else {
            std::uint32_t cp = 0;
            used = DecodeUtf8(text, i, cp);
            if (used == 0) {
                // Only the one bad byte is consumed, so a valid character right behind it is still
                // decoded. It also keeps the loop moving, since a step of 0 would never end.
                used = 1;
                piece = ByteEscape(c);
            } else if (Disguising(cp)) {
                piece = CodePointEscape(cp);
            } else {
                piece = std::string(text.substr(i, used));
            }
        }
        // The dots come on top of the limit, so the result can be maxBytes + 3 bytes long. With a
        // limit of 4, the letters ab, a newline and c give ab\n... because the escaped newline
        // fills the limit.
        if (out.size() + piece.size() > maxBytes) {
            out.append("...");
            return out;
        }
        out.append(piece);
        i += used;
    }
    return out;
}

std::string QuoteForLog(std::string_view text, std::size_t maxBytes) {
    return "\"" + EscapeForLog(text, maxBytes) + "\"";
}

std::string UrlForLog(std::string_view url) {
    std::size_t colon = url.find(':');
    bool schemeOk = colon != std::string_view::npos && colon > 0 && colon <= 32;
    for (std::size_t i = 0; schemeOk && i < colon; ++i) {
        char c = url[i];
        schemeOk = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' ||
                                                                               c == '-' || c == '.'));
    }
    if (!schemeOk) return "(no scheme)";
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return scheme + ":";
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    // The last @ ends the user part, so a password that itself holds an @ is dropped whole:
    // u:p@q@host leaves host.
    std::size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    // An IPv6 host has colons of its own, so it is cut after its bracket and not at the first
    // colon: [::1]:8080 leaves [::1].
    if (!host.empty() && host.front() == '[') {
        host = host.substr(0, host.find(']') == std::string_view::npos ? host.size() : host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return scheme + "://" + EscapeForLog(host, 80);
}

}  // namespace engine
