#pragma once
// Splits rich text into what is shown and what styles it. Style tags (b, i,
// u, s, color, size, alpha, mark, font, ...) are hidden; link tags
// <link="id">...</link> (also <link='id'> and <link=id>) are hidden and mark
// the characters between them. A '<' that opens no known tag is shown as is.
// CR LF is one line break, as are a lone LF or CR. Shown characters are UTF-8
// code points; the shown text keeps a '\n' for every break.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichTextLink {
    std::string id;
    std::string text;        // the shown text between the tags
    int firstCharacter = 0;  // index of its first shown code point
    int characterCount = 0;
};

struct RichText {
    std::string shown;            // UTF-8, '\n' for each line break
    std::vector<int> byteOffset;  // per shown code point: its first byte in `shown`
    std::vector<int> linkOf;      // per shown code point: link index or -1
    std::vector<RichTextLink> links;

    int characterCount() const { return static_cast<int>(byteOffset.size()); }
    // The code point's bytes.
    std::string_view Character(int index) const;

    // Fills `out` (reusing its storage). With richText false every character
    // is shown as written (line breaks are still normalised).
    static void Parse(std::string_view source, bool richText, RichText& out);
};

}  // namespace engine
