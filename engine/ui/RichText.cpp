/*
 * Parses rich text in a single pass over the source. At each position Parse tries a line break,
 * then a known tag through ReadTag, and otherwise takes one code point. Shown characters go
 * through emit, which adds one entry to both byteOffset and linkOf, so the two arrays stay the
 * same length. Character later uses the offsets to slice a code point back out of the shown text.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cctype>

namespace engine {

// The index must lie in 0 to characterCount() - 1. The last code point has no following offset, so
// it runs to the end of the shown text.
std::string_view RichText::Character(int index) const {
    const auto i = static_cast<std::size_t>(index);
    const std::size_t begin = static_cast<std::size_t>(byteOffset[i]);
    const std::size_t end = i + 1 < byteOffset.size() ? static_cast<std::size_t>(byteOffset[i + 1]) : shown.size();
    return std::string_view(shown).substr(begin, end - begin);
}

namespace {

constexpr std::array<std::string_view, 22> kStyleTags = {
    "b", "i", "u", "s", "color", "size", "alpha", "mark", "font", "material", "align", "cspace",
    "voffset", "indent", "line-height", "margin", "nobr", "sup", "sub", "smallcaps", "lowercase", "uppercase"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool IsStyleTag(std::string_view name) {
    for (std::string_view t : kStyleTags)
        if (EqualsIgnoreCase(name, t)) return true;
    return false;
}

// Kind None makes Parse show the '<' as text. linkId is a view into the source, which Parse copies
// into the link.
struct Tag {
    enum Kind { None, Style, LinkOpen, LinkClose } kind = None;
    std::size_t length = 0;  // bytes of the whole tag
    std::string_view linkId;
};

// The tag starting at source[pos] == '<', if it is one we know.
Tag ReadTag(std::string_view source, std::size_t pos) {
    Tag tag;
    const std::size_t close = source.find('>', pos + 1);
    if (close == std::string_view::npos) return tag;
    std::string_view body = source.substr(pos + 1, close - pos - 1);
    // A second '<' before the '>' means the first opens nothing: in "< <b>" the first is shown,
    // and <b> is read in its own turn.
    if (body.empty() || body.find('<') != std::string_view::npos) return tag;
    const bool closing = body.front() == '/';
    if (closing) body.remove_prefix(1);
    // The name stops at '=' or a space, so <color=red> is looked up as "color".
    std::size_t nameEnd = 0;
    while (nameEnd < body.size() && body[nameEnd] != '=' && body[nameEnd] != ' ') ++nameEnd;
    const std::string_view name = body.substr(0, nameEnd);
    tag.length = close - pos + 1;
    if (EqualsIgnoreCase(name, "link")) {
        if (closing) {
            tag.kind = Tag::LinkClose;
            return tag;
        }
        if (nameEnd >= body.size() || body[nameEnd] != '=') return Tag{};
        std::string_view value = body.substr(nameEnd + 1);
        // A lone quote is its own front and back; without the size check, size() - 2 would wrap
        // around.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        tag.kind = Tag::LinkOpen;
        tag.linkId = value;
        return tag;
    }
    if (IsStyleTag(name)) {
        tag.kind = Tag::Style;
        return tag;
    }
    return Tag{};
}

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

void RichText::Parse(std::string_view source, bool richText, RichText& out) {
    // The source must not point into out, since the old contents are dropped before it is read.
    out.shown.clear();
    out.byteOffset.clear();
    out.linkOf.clear();
    out.links.clear();
    int openLink = -1;
    auto emit = [&](std::string_view bytes) {
        // Taken before the append, so it marks the code point's first byte.
        out.byteOffset.push_back(static_cast<int>(out.shown.size()));
        out.linkOf.push_back(openLink);
        out.shown.append(bytes);
        if (openLink >= 0) {
            RichTextLink& l = out.links[static_cast<std::size_t>(openLink)];
            if (l.characterCount == 0) l.firstCharacter = static_cast<int>(out.byteOffset.size()) - 1;
            ++l.characterCount;
            l.text.append(bytes);
        }
    };
    std::size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (c == '\r') {
            // Either form of break becomes one shown character: "a\r\nb" gives three code points.
            emit("\n");
            i += (i + 1 < source.size() && source[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (c == '<' && richText) {
            const Tag tag = ReadTag(source, i);
            if (tag.kind != Tag::None) {
                if (tag.kind == Tag::LinkOpen) {
                    // A link with no text keeps this index and a count of 0. Opening a link inside
                    // another replaces it, and the next close ends linking without going back to
                    // the outer one.
                    out.links.push_back(RichTextLink{std::string(tag.linkId), {}, static_cast<int>(out.byteOffset.size()), 0});
                    openLink = static_cast<int>(out.links.size()) - 1;
                } else if (tag.kind == Tag::LinkClose) {
                    openLink = -1;
                }
                i += tag.length;
                continue;
            }
        }
        // Starts at 1 so that even a stray continuation byte is consumed and the loop moves on.
        std::size_t n = 1;
        while (i + n < source.size() && IsContinuationByte(static_cast<unsigned char>(source[i + n]))) ++n;
        emit(source.substr(i, n));
        i += n;
    }
}

}  // namespace engine
