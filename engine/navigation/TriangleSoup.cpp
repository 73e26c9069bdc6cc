/*
 * Turns boxes and single triangles into one growing vertex list and index list. AddBox goes
 * through AddOrientedBox, and every shape gets vertices of its own, with indices offset by the
 * vertex count before it was added.
 */
#include "engine/navigation/TriangleSoup.h"

namespace engine {

void TriangleSoup::AddBox(Vector3 center, Vector3 size) {
    const Vector3 h = size * 0.5f;
    AddOrientedBox(center, Vector3(h.x, 0.0f, 0.0f), Vector3(0.0f, h.y, 0.0f), Vector3(0.0f, 0.0f, h.z));
}

// Adds 24 vertices and 12 triangles, four corners and two triangles for each of the six faces,
// each face centred on the end of one half-axis.
void TriangleSoup::AddOrientedBox(Vector3 center, Vector3 halfX, Vector3 halfY, Vector3 halfZ) {
    const Vector3 axes[3] = {halfX, halfY, halfZ};
    // A mirrored basis turns every face inward; swapping the tangents puts them back.
    const bool mirrored = Vector3::Dot(Vector3::Cross(halfX, halfY), halfZ) < 0.0f;
    for (int k = 0; k < 3; ++k) {
        for (float side : {1.0f, -1.0f}) {
            const Vector3 n = axes[k] * side;
            // cross(axes[k+1], axes[k+2]) points along +axes[k] for a right-handed basis.
            Vector3 u = axes[(k + 1) % 3];
            Vector3 v = axes[(k + 2) % 3];
            // For the +X face of a right-handed box, u = Y and v = Z, and cross(u, v) points along
            // +X. The -X face swaps them to point along -X.
            if ((side < 0.0f) != mirrored) std::swap(u, v);
            const Vector3 c = center + n;
            const int base = static_cast<int>(vertices_.size());
            vertices_.push_back(c - u - v);
            vertices_.push_back(c + u - v);
            vertices_.push_back(c + u + v);
            vertices_.push_back(c - u + v);
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

void TriangleSoup::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void TriangleSoup::Clear() {
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
