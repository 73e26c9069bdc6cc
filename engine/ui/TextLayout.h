#pragma once
// Deterministic text layout without a font: every character cell is
// fontSize x advancePerFontSize wide and a line is fontSize x
// lineHeightPerFontSize high. Lines break at line breaks and, with word wrap,
// before a word that would cross the rect's right edge (the space there is
// dropped; a word longer than a line is broken). Lines are placed in the rect
// by the alignment. Used to find the character or link under a point.
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct TextLayoutSettings {
    static constexpr float kAdvancePerFontSize = 0.5f;
    static constexpr float kLineHeightPerFontSize = 1.25f;

    Rect rect;  // in the text's local space
    float fontSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
};

class TextLayout {
public:
    // Lays out `text` (which must outlive the queries).
    void Build(const RichText& text, const TextLayoutSettings& settings);

    int lineCount() const { return static_cast<int>(lines_.size()); }
    float advance() const { return advance_; }
    float lineHeight() const { return lineHeight_; }
    // Whether character i has a cell (line breaks and spaces dropped at a wrap do not).
    bool IsPlaced(int i) const { return glyphs_[static_cast<std::size_t>(i)].placed; }
    int LineOf(int i) const { return glyphs_[static_cast<std::size_t>(i)].line; }
    Rect CharacterRect(int i) const;
    // The placed character whose cell holds the point, or -1.
    int FindCharacter(Vector2 localPoint) const;
    // The link with a line segment (first to last cell of the link on one
    // line) holding the point, or -1.
    int FindLink(Vector2 localPoint) const;

private:
    struct Glyph {
        int line = 0;
        int column = 0;
        bool placed = false;
    };
    struct Line {
        int columns = 0;
        float left = 0.0f;
        float top = 0.0f;
    };

    const RichText* text_ = nullptr;
    std::vector<Glyph> glyphs_;
    std::vector<Line> lines_;
    float advance_ = 0.0f;
    float lineHeight_ = 0.0f;
};

}  // namespace engine
