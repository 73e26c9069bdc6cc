#pragma once
// A static triangle mesh. Rays hit its front faces only, so a ray that starts
// inside a closed mesh does not report it. On a rigidbody it moves with the body
// but takes no part in the body's collisions (triggers and queries only).
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/Mesh.h"

namespace engine {

class MeshCollider final : public Collider {
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); ShapeChanged(); }

    ColliderShape shape() const override;

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
