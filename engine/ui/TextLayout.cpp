/*
 * Places characters on a grid of equal cells and answers which character or link lies under a
 * point. Build() first gives each character a line and column, then measures the lines and aligns
 * them in the rect. The queries read those results and the text kept by pointer, so Build() has to
 * run again after the text changes.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

void TextLayout::Build(const RichText& text, const TextLayoutSettings& s) {
    text_ = &text;
    const int n = text.characterCount();
    glyphs_.assign(static_cast<std::size_t>(n), Glyph{});
    lines_.clear();
    const float fontSize = s.fontSize > 0.0f ? s.fontSize : 0.0f;
    advance_ = fontSize * TextLayoutSettings::kAdvancePerFontSize;
    lineHeight_ = fontSize * TextLayoutSettings::kLineHeightPerFontSize;
    int maxColumns = INT_MAX;
    if (s.wordWrap && advance_ > 0.0f) {
        // With font size 14 a cell is 7 wide, so a rect 70 wide holds 10 columns. The small addend
        // keeps a quotient just under a whole number from losing a column.
        const float columns = std::floor(s.rect.width / advance_ + 1e-4f);
        // A rect narrower than one cell (or not a number) still holds one per line.
        maxColumns = !(columns >= 1.0f) ? 1 : columns >= static_cast<float>(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(columns);
    }

    int line = 0;
    int column = 0;
    int lastSpace = -1;  // character index of the last space on the current line
    auto newLine = [&] {
        ++line;
        column = 0;
        lastSpace = -1;
    };
    auto place = [&](int i) {
        Glyph& g = glyphs_[static_cast<std::size_t>(i)];
        g.line = line;
        g.column = column++;
        g.placed = true;
    };
    for (int i = 0; i < n; ++i) {
        const std::string_view ch = text.Character(i);
        Glyph& g = glyphs_[static_cast<std::size_t>(i)];
        if (ch == "\n") {
            // A line break belongs to the line it ends but gets no cell.
            g.line = line;
            newLine();
            continue;
        }
        const bool space = ch == " ";
        if (column < maxColumns) {
            if (space) lastSpace = i;
            place(i);
            continue;
        }
        if (space) {  // a space at the wrap is dropped
            g.line = line;
            newLine();
            continue;
        }
        // With 5 columns, "ab cde" overflows at "e": the space at index 2 loses its cell, "cd"
        // moves to columns 0 and 1 of the next line, and "e" follows at 2. The start of the word
        // is saved first because newLine() clears lastSpace.
        if (lastSpace >= 0) {
            // Carry the word after the last space over to the next line.
            const int carryFrom = lastSpace + 1;
            glyphs_[static_cast<std::size_t>(lastSpace)].placed = false;
            newLine();
            for (int j = carryFrom; j < i; ++j) place(j);
        } else {
            // A word with no space before it on this line is broken at the edge.
            newLine();
        }
        place(i);
    }

    // There is at least one line, so empty text still has the height of one. Widths are counted
    // only now, since wrapping may have moved characters or dropped spaces.
    lines_.assign(static_cast<std::size_t>(line + 1), Line{});
    for (const Glyph& g : glyphs_)
        if (g.placed) {
            Line& l = lines_[static_cast<std::size_t>(g.line)];
            l.columns = std::max(l.columns, g.column + 1);
        }
    const Vector2 align = AnchorFractions(s.alignment);
    const float total = lineHeight_ * static_cast<float>(lines_.size());
    // Free space is shared out by the alignment: two lines of 17.5 in a height of 100 leave 65, so
    // middle alignment starts 32.5 below the top edge. Text taller than the rect makes this
    // negative and spills over.
    const float top = s.rect.yMax() - (s.rect.height - total) * (1.0f - align.y);
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        Line& l = lines_[k];
        l.left = s.rect.x + (s.rect.width - advance_ * static_cast<float>(l.columns)) * align.x;
        l.top = top - lineHeight_ * static_cast<float>(k);
    }
}

// The y axis points up, so the cell's origin is its lower left corner, one line height below the
// line's top.
Rect TextLayout::CharacterRect(int i) const {
    const Glyph& g = glyphs_[static_cast<std::size_t>(i)];
    const Line& l = lines_[static_cast<std::size_t>(g.line)];
    return Rect(l.left + advance_ * static_cast<float>(g.column), l.top - lineHeight_, advance_, lineHeight_);
}

int TextLayout::FindCharacter(Vector2 p) const {
    for (std::size_t i = 0; i < glyphs_.size(); ++i)
        if (glyphs_[i].placed && CharacterRect(static_cast<int>(i)).Contains(p)) return static_cast<int>(i);
    return -1;
}

int TextLayout::FindLink(Vector2 p) const {
    if (text_ == nullptr || lineHeight_ <= 0.0f) return -1;
    // Only the line under the point can hold it.
    for (std::size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        if (!(p.y >= line.top - lineHeight_ && p.y < line.top)) continue;
        for (std::size_t k = 0; k < text_->links.size(); ++k) {
            const RichTextLink& link = text_->links[k];
            // A link that wraps has a separate span on each line, so only its cells on this line
            // count. Columns 3 to 5 with a cell width of 7 cover x from 21 up to, but not
            // including, 42, measured from the line's left.
            int first = INT_MAX, last = -1;
            for (int c = link.firstCharacter; c < link.firstCharacter + link.characterCount; ++c) {
                const Glyph& g = glyphs_[static_cast<std::size_t>(c)];
                if (!g.placed || g.line != static_cast<int>(li)) continue;
                first = std::min(first, g.column);
                last = std::max(last, g.column);
            }
            if (last < 0) continue;
            const float x0 = line.left + advance_ * static_cast<float>(first);
            const float x1 = line.left + advance_ * static_cast<float>(last + 1);
            if (p.x >= x0 && p.x < x1) return static_cast<int>(k);
        }
    }
    return -1;
}

}  // namespace engine
