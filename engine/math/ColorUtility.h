#pragma once
// HTML colour strings: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and a fixed set of names.
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

class ColorUtility {
public:
    // On failure returns false and sets color to clear (0, 0, 0, 0). Names are matched
    // without regard to case; a missing alpha means opaque.
    static bool TryParseHtmlString(std::string_view html, Color& color);
    // "RRGGBB" / "RRGGBBAA", upper case, no '#'. Short enough to need no heap.
    static std::string ToHtmlStringRGB(Color color);
    static std::string ToHtmlStringRGBA(Color color);
};

}  // namespace engine
