/*
 * Packs the box's centre and size into a ColliderShape.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShape::Type::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

}  // namespace engine
