#pragma once
// Text shown in the 3D world (above an enemy's head). Headless: state only.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class TextMesh : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string_view text) { text_.assign(text); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // 0: the font's own size.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 0 ? 0 : size; }
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size; }
    bool richText() const { return richText_; }
    void SetRichText(bool on) { richText_ = on; }

private:
    std::string text_;
    Color color_ = Color::white();
    int fontSize_ = 0;
    float characterSize_ = 1.0f;
    bool richText_ = true;
};

}  // namespace engine
