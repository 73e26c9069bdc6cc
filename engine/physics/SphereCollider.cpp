/*
 * Describes the sphere to the physics code by its unscaled centre and radius.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShape::Type::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

}  // namespace engine
