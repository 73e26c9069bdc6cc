#pragma once
// A text element. With rich text on, tags stay in `text()` and are hidden from
// what is shown; links are parsed. The layout (see TextLayout) is rebuilt when
// the text, font size, alignment, wrapping or the rect size change.
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    bool wordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    Font* font() const { return font_.get(); }
    void SetFont(Font* font) { font_ = font; }

    // What the player reads: tags removed, each line break one '\n'.
    const std::string& shownText() const { return parsed().shown; }
    int linkCount() const { return static_cast<int>(parsed().links.size()); }
    const RichTextLink& link(int index) const { return parsed().links[static_cast<std::size_t>(index)]; }
    const RichText& parsed() const;
    // The layout for the current rect.
    const TextLayout& layout() const;
    // The height its lines take at the rect's current width.
    float preferredHeight() const;

private:
    std::string text_;
    Ref<Font> font_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    bool wordWrap_ = true;

    mutable RichText parsed_;
    mutable TextLayout layout_;
    mutable Rect layoutRect_;
    mutable bool parseDirty_ = true;
    mutable bool layoutDirty_ = true;
};

}  // namespace engine
