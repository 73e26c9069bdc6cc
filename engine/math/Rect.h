#pragma once
// Axis-aligned 2D rectangle from a corner (x, y) and a size. Width and height may be
// negative; min/max accessors then swap sides only where asked (allowInverse).
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return Mathf::Min(x, x + width); }
    constexpr float xMax() const { return Mathf::Max(x, x + width); }
    constexpr float yMin() const { return Mathf::Min(y, y + height); }
    constexpr float yMax() const { return Mathf::Max(y, y + height); }
    // Move one edge and keep the opposite one.
    constexpr void SetXMin(float v) { float oldMax = xMax(); x = v; width = oldMax - x; }
    constexpr void SetYMin(float v) { float oldMax = yMax(); y = v; height = oldMax - y; }
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }

    constexpr Vector2 position() const { return {x, y}; }
    constexpr void SetPosition(Vector2 p) { x = p.x; y = p.y; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr void SetSize(Vector2 s) { width = s.x; height = s.y; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr void SetCenter(Vector2 c) { x = c.x - width / 2.0f; y = c.y - height / 2.0f; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Inclusive of the min edges, exclusive of the max edges. With a negative size the
    // point is only found when allowInverse is set.
    constexpr bool Contains(Vector2 p, bool allowInverse = false) const {
        if (!allowInverse) return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    constexpr bool Contains(Vector3 p, bool allowInverse = false) const { return Contains(Vector2(p.x, p.y), allowInverse); }
    constexpr bool Overlaps(const Rect& other, bool allowInverse = false) const {
        Rect a = *this, b = other;
        if (allowInverse) {
            a = a.Normalized();
            b = b.Normalized();
        }
        return b.x + b.width > a.x && b.x < a.x + a.width && b.y + b.height > a.y && b.y < a.y + a.height;
    }
    constexpr Rect Normalized() const { return MinMaxRect(xMin(), yMin(), xMax(), yMax()); }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

}  // namespace engine
