#pragma once
// Look of an immediate-mode label.
#include "engine/math/Color.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct GUIStyleState {
    Color textColor = Color::black();
};

struct GUIStyle {
    int fontSize = 0;  // 0: the default size
    FontStyle fontStyle = FontStyle::Normal;
    GUIStyleState normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
};

}  // namespace engine
