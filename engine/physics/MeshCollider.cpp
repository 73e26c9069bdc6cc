/*
 * Describes the collider by a borrowed mesh pointer, null without a mesh.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShape::Type::Mesh;
    s.mesh = mesh_.get();
    return s;
}

}  // namespace engine
