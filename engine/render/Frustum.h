#pragma once
// Plane tests of boxes and points against a view volume. A box is outside when
// it lies wholly behind one plane; anything else (inside or straddling) counts
// as in view. The test is conservative near the frustum's edges: a box off a
// corner may count as in view, never the other way round.
#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"

namespace engine {

class Frustum {
public:
    explicit Frustum(const std::array<Plane, 6>& planes) : planes_(planes) {}

    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
    bool Intersects(const Bounds& bounds) const { return TestPlanesAABB(planes_, bounds); }
    bool Contains(Vector3 point) const;
    const std::array<Plane, 6>& planes() const { return planes_; }

private:
    std::array<Plane, 6> planes_;
};

}  // namespace engine
