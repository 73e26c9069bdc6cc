/*
 * Works out screen pixels per canvas unit, either from a fixed factor or from the screen's width
 * and height ratios to a reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    const float wx = screen.x / referenceResolution.x;
    const float wy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // The smaller ratio keeps the whole reference area on screen; Shrink takes the larger.
            return std::fmin(wx, wy);
        case ScreenMatchMode::Shrink:
            return std::fmax(wx, wy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            const float m = Mathf::Clamp01(matchWidthOrHeight);
            if (wx == wy) return wx;
            const float logW = std::log2(wx);
            const float logH = std::log2(wy);
            // Blending logarithms gives a geometric mean: ratios 1 and 4 at m 0.5 give 2, not 2.5.
            return std::exp2(logW + (logH - logW) * m);
        }
    }
}

}  // namespace engine
