#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// Where content sits in a rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Fractions of the free space left of and below the content: (0, 1) upper
// left ... (1, 0) lower right.
constexpr Vector2 AnchorFractions(TextAnchor a) {
    const int i = static_cast<int>(a);
    const float x = static_cast<float>(i % 3) * 0.5f;
    const float y = 1.0f - static_cast<float>(i / 3) * 0.5f;
    return {x, y};
}

}  // namespace engine
