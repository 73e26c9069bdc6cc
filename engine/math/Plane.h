#pragma once
// A plane as a unit normal and a distance: the signed distance of p is
// Dot(normal, p) + distance, positive on the side the normal points to.
#include "engine/math/Vector3.h"

namespace engine {

struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    Plane() = default;
    // Through a point; the normal is normalised.
    Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    Plane(Vector3 inNormal, float d) {
        const float m = inNormal.magnitude();
        normal = m > 0.0f ? inNormal / m : Vector3::zero();
        distance = m > 0.0f ? d / m : 0.0f;
    }

    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
};

}  // namespace engine
