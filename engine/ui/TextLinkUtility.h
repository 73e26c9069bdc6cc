#pragma once
// Finds the link of a text under a screen point (camera: none for a
// screen-overlay canvas, else the canvas's camera).
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class Text;

struct TextLinkHit {
    int index = -1;
    std::string_view id;    // valid while the text is unchanged
    std::string_view text;  // the link's shown text
};

class TextLinkUtility {
public:
    // The link's index, or -1.
    static int FindIntersectingLink(const Text& text, Vector2 screenPoint, const Camera* camera);
    static TextLinkHit FindLink(const Text& text, Vector2 screenPoint, const Camera* camera);
};

}  // namespace engine
