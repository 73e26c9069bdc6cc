#pragma once
// A visible UI element: a colour, and whether pointer hit tests may find it.
// Headless, a graphic holds state only.
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public MonoBehaviour {
public:
    Color color() const { return color_; }
    virtual void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // The nearest enabled canvas above (or on) this object; null outside a canvas.
    Canvas* canvas() const;
    RectTransform* rectTransform() const;
    // Colour alpha times the alpha of the canvas groups above.
    float effectiveAlpha() const;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace engine
