#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

bool Frustum::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        // How far the box reaches toward the plane's inside from its centre.
        const float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                            std::fabs(p.normal.z) * b.extents.z;
        if (p.GetDistanceToPoint(b.center) + reach < 0.0f) return false;
    }
    return true;
}

bool Frustum::Contains(Vector3 point) const {
    for (const Plane& p : planes_)
        if (p.GetDistanceToPoint(point) < 0.0f) return false;
    return true;
}

}  // namespace engine
