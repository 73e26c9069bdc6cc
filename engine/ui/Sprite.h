#pragma once
// A picture asset as the UI needs it headless: a name and the rectangle it
// occupies in its texture (its native size in pixels).
#include <string_view>

#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Sprite : public Object {
public:
    Sprite() = default;
    Sprite(std::string_view name, Rect rect, float pixelsPerUnit = 100.0f) : rect_(rect), pixelsPerUnit_(pixelsPerUnit) {
        SetName(name);
    }

    Rect rect() const { return rect_; }
    void SetRect(Rect r) { rect_ = r; }
    Vector2 size() const { return rect_.size(); }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

private:
    Rect rect_;
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
