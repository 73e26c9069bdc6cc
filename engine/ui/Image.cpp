/*
 * Sizes an image to its sprite and tests which points a partial fill covers. IsFilledAt turns a
 * local point into 0..1 rect coordinates, settles bar fills itself and passes radial ones to
 * RadialCovers, which compares the point's angle with the filled part of the sweep.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

void Image::SetNativeSize() {
    const Sprite* s = sprite();
    RectTransform* rt = rectTransform();
    if (s == nullptr || rt == nullptr) return;
    // A unit count of zero or less falls back to 100, which also avoids dividing by zero. At 200
    // pixels per unit a size of 64 becomes 32.
    const float ppu = s->pixelsPerUnit() > 0.0f ? s->pixelsPerUnit() : 100.0f;
    const Vector2 size = s->size() * (100.0f / ppu);
    // With both anchors equal, the size delta is the full size rather than an addition to a
    // stretched one.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(size);
}

namespace {
// Angle in degrees, 0..360, turning from `from` to `to` in the fill direction.
float SweepAngle(Vector2 from, Vector2 to, bool clockwise) {
    // From (1, 0) to (0, 1) the cross product is 1 and the dot product 0, giving 90
    // counter-clockwise, or 270 when turning clockwise.
    const float cross = from.x * to.y - from.y * to.x;
    const float dot = from.x * to.x + from.y * to.y;
    float ccw = std::atan2(cross, dot) * Mathf::Rad2Deg;  // counter-clockwise positive
    float a = clockwise ? -ccw : ccw;
    if (a < 0.0f) a += 360.0f;
    return a;
}

Vector2 Rotate90(Vector2 v, int quarterTurnsClockwise) {
    for (int i = 0; i < (quarterTurnsClockwise & 3); ++i) v = {v.y, -v.x};
    return v;
}
}  // namespace

bool Image::RadialCovers(Vector2 u) const {
    if (fillAmount_ >= 1.0f) return true;
    // Needed because points on the starting edge have angle 0 and would pass the final comparison
    // even with an empty fill.
    if (fillAmount_ <= 0.0f) return false;
    Vector2 centre;
    Vector2 start;  // direction where an empty fill begins
    float sweep;
    const bool cw = fillClockwise_;
    switch (fillMethod_) {
        case FillMethod::Radial90: {
            // Pivot at the origin corner; clockwise starts along the edge that
            // lies counter-clockwise of the diagonal.
            static constexpr Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const int o = fillOrigin_ & 3;
            centre = corners[o];
            // One quarter turn per origin step: for origin 1, the top left, the clockwise start
            // (0, 1) becomes (1, 0), along the top edge.
            start = Rotate90(cw ? Vector2(0, 1) : Vector2(1, 0), o);
            sweep = 90.0f;
            break;
        }
        case FillMethod::Radial180: {
            static constexpr Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            const int o = fillOrigin_ & 3;
            centre = edges[o];
            // Bottom origin: the wedge opens upward; clockwise starts at the left.
            start = Rotate90(cw ? Vector2(-1, 0) : Vector2(1, 0), o);
            sweep = 180.0f;
            break;
        }
        case FillMethod::Radial360:
        default: {
            static constexpr Vector2 dirs[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
            centre = {0.5f, 0.5f};
            start = dirs[fillOrigin_ & 3];
            sweep = 360.0f;
            break;
        }
    }
    const Vector2 d = u - centre;
    // The pivot itself has no direction, so it counts as covered by any non-empty fill.
    if (d.x == 0.0f && d.y == 0.0f) return true;
    const float angle = SweepAngle(start, d, cw);
    return angle <= fillAmount_ * sweep;
}

bool Image::IsFilledAt(Vector2 p) const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return false;
    const Rect r = rt->rect();
    // Empty rects are rejected here, before the divisions below.
    if (!r.Contains(p) || r.width <= 0.0f || r.height <= 0.0f) return false;
    if (type_ != Type::Filled) return true;
    const Vector2 u((p.x - r.x) / r.width, (p.y - r.y) / r.height);
    switch (fillMethod_) {
        case FillMethod::Horizontal:
            // At a fill of 0.25 the right origin covers u.x from 0.75 up; any other origin value
            // fills from the left, below 0.25.
            return fillOrigin_ == static_cast<int>(OriginHorizontal::Right) ? u.x >= 1.0f - fillAmount_ : u.x < fillAmount_;
        case FillMethod::Vertical:
            return fillOrigin_ == static_cast<int>(OriginVertical::Top) ? u.y >= 1.0f - fillAmount_ : u.y < fillAmount_;
        default:
            return RadialCovers(u);
    }
}

}  // namespace engine
