#pragma once
// Triangles gathered for a navigation mesh build, in world space, wound outward.
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace engine {

class TriangleSoup {
public:
    // An axis-aligned box.
    void AddBox(Vector3 center, Vector3 size);
    // A box with half-axes (its local x, y and z axes scaled by half its size, in world space).
    void AddOrientedBox(Vector3 center, Vector3 halfX, Vector3 halfY, Vector3 halfZ);
    // One triangle, wound so that cross(b - a, c - a) points out of the solid.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
    void Clear();

    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    // For sources that append their own triangles (three indices into vertices() each).
    std::vector<Vector3>& vertices() { return vertices_; }
    std::vector<int>& indices() { return indices_; }
    NavMeshGeometry geometry() const { return {vertices_, indices_}; }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
