/*
 * Holds a text's settings and derives its parsed form and layout lazily. Setters only mark what is
 * stale; parsed() and layout() do the work on the next query and cache it in mutable members.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    parseDirty_ = true;
}

void Text::SetFontSize(int size) {
    fontSize_ = size > 0 ? size : 0;
    layoutDirty_ = true;
}

void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    layoutDirty_ = true;
}

void Text::SetRichText(bool on) {
    richText_ = on;
    parseDirty_ = true;
}

void Text::SetWordWrap(bool on) {
    wordWrap_ = on;
    layoutDirty_ = true;
}

const RichText& Text::parsed() const {
    if (parseDirty_) {
        RichText::Parse(text_, richText_, parsed_);
        parseDirty_ = false;
        // New parse results make the old layout stale, as it was built from the previous
        // characters.
        layoutDirty_ = true;
    }
    return parsed_;
}

const TextLayout& Text::layout() const {
    // Must come before the layoutDirty_ test, because parsing can set that flag.
    const RichText& p = parsed();
    const RectTransform* rt = rectTransform();
    const Rect r = rt != nullptr ? rt->rect() : Rect();
    // Comparing rects catches resizing, which no setter here reports.
    if (layoutDirty_ || r != layoutRect_) {
        TextLayoutSettings s;
        s.rect = r;
        s.fontSize = static_cast<float>(fontSize_);
        s.alignment = alignment_;
        s.wordWrap = wordWrap_;
        layout_.Build(p, s);
        layoutRect_ = r;
        layoutDirty_ = false;
    }
    return layout_;
}

float Text::preferredHeight() const {
    const TextLayout& l = layout();
    return l.lineHeight() * static_cast<float>(l.lineCount());
}

}  // namespace engine
