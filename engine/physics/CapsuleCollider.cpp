/*
 * Packs the capsule's values into a ColliderShape; size and mesh keep their defaults.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShape::Type::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace engine
