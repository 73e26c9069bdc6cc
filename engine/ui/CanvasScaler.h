#pragma once
// Sets the scale factor of the canvas on its object: constant pixels, or
// scaled with the screen against a reference resolution.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height, in between blends logarithmically.
    float matchWidthOrHeight = 0.0f;
    // Used by ConstantPixelSize.
    float scaleFactor = 1.0f;

    float ComputeScaleFactor(Vector2 screenSize) const;
};

}  // namespace engine
