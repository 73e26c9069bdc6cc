#pragma once
// Marks a mesh as walkable geometry for the navigation surfaces above it (or all surfaces that
// collect everything). The mesh is in the object's local space, front faces outward.
#include "engine/core/Component.h"
#include "engine/physics/Mesh.h"

namespace engine {

class NavMeshSourceMesh final : public Component {
public:
    Mesh& mesh() { return mesh_; }
    const Mesh& mesh() const { return mesh_; }
    void SetMesh(Mesh mesh) { mesh_ = std::move(mesh); }

private:
    Mesh mesh_;
};

}  // namespace engine
