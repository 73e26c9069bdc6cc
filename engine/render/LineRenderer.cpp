/*
 * Holds the points of the line and works out a world-space box around them. Indexed access checks
 * the range both ways, but a bad write is logged while a bad read quietly gives zero. bounds()
 * takes the place of the box Renderer derives from its local bounds, so Renderer::isVisible()
 * tests the points themselves.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace engine {

// The clamp comes before the cast, which would turn -1 into a huge size.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " out of bounds (positionCount " +
                        std::to_string(positionCount()) + ")");
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    positions_.assign(positions.begin(), positions.end());
}

int LineRenderer::GetPositions(std::span<Vector3> out) const {
    const std::size_t n = std::min(out.size(), positions_.size());
    std::copy_n(positions_.begin(), n, out.begin());
    return static_cast<int>(n);
}

Bounds LineRenderer::bounds() const {
    const Transform& t = transform();
    if (positions_.empty()) return Bounds(t.position(), Vector3::zero());
    // Points are placed before the min and max are taken, because a box built in local space would
    // not stay axis-aligned under rotation.
    auto place = [&](Vector3 p) { return useWorldSpace_ ? p : t.TransformPoint(p); };
    // Starting from the first point keeps the origin out of the box: x values 2 and 5 give 2 to 5,
    // not 0 to 5.
    Vector3 lo = place(positions_.front()), hi = lo;
    for (const Vector3& p : positions_) {
        const Vector3 w = place(p);
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

}  // namespace engine
