// Collider surfaces as world-space triangles, for navigation mesh building.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Mesh.h"

namespace engine {
namespace {

constexpr int kSegments = 8;  // around a sphere or capsule
// Halved between a capsule's two hemispheres. A sphere gets 3 rings between its poles and a
// capsule 4, so 26 and 34 vertices at 8 segments.
constexpr int kRings = 4;     // pole to pole

// Adds a triangle of convex shape around `inside`, wound outward.
void Add(std::vector<int>& indices, const std::vector<Vector3>& v, int a, int b, int c, Vector3 inside) {
    // On a convex surface, the direction from an interior point to a face's centroid points
    // outward, so a normal against it means inward winding, and b and c trade places. Callers can
    // thus pass corners in either order, and a mirroring transform is corrected too.
    const Vector3 n = Vector3::Cross(v[static_cast<std::size_t>(b)] - v[static_cast<std::size_t>(a)],
                                     v[static_cast<std::size_t>(c)] - v[static_cast<std::size_t>(a)]);
    const Vector3 centroid =
        (v[static_cast<std::size_t>(a)] + v[static_cast<std::size_t>(b)] + v[static_cast<std::size_t>(c)]) / 3.0f;
    if (Vector3::Dot(n, centroid - inside) < 0) std::swap(b, c);
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

// A latitude-longitude solid round local `axis`: a sphere, or a capsule whose
// hemispheres sit `halfCylinder` either side of the centre. `place` maps a
// local offset from the centre to world space.
template <class Place>
void AppendRound(float radius, float halfCylinder, int axis, Vector3 inside, Place&& place,
                 std::vector<Vector3>& vertices, std::vector<int>& indices) {
    // Indices count from here, so triangles stay right when the vectors already hold other
    // colliders.
    const int base = static_cast<int>(vertices.size());
    auto point = [&](float along, float across1, float across2) {
        Vector3 local;
        local[axis] = along;
        local[(axis + 1) % 3] = across1;
        local[(axis + 2) % 3] = across2;
        vertices.push_back(place(local));
    };
    // The poles take base and base + 1 and the rings start at base + 2; the index arithmetic below
    // relies on this order.
    point(radius + halfCylinder, 0, 0);
    point(-(radius + halfCylinder), 0, 0);
    // Rings from the top pole down: (angle from the top, shift along the axis).
    float thetas[kRings + 1];
    float shifts[kRings + 1];
    int rings = 0;
    // A capsule has its equator twice, once per hemisphere, and the band between the copies is the
    // cylinder wall: 45 and 90 degrees shifted up, then 90 and 135 shifted down.
    if (halfCylinder > 0) {
        const int half = kRings / 2;
        for (int k = 1; k <= half; ++k, ++rings) {
            thetas[rings] = Mathf::PI * 0.5f * static_cast<float>(k) / static_cast<float>(half);
            shifts[rings] = halfCylinder;
        }
        for (int k = 0; k < half; ++k, ++rings) {
            thetas[rings] = Mathf::PI * 0.5f * (1.0f + static_cast<float>(k) / static_cast<float>(half));
            shifts[rings] = -halfCylinder;
        }
    } else {
        // The poles exist already, which leaves 45, 90 and 135 degrees.
        for (int k = 1; k < kRings; ++k, ++rings) {
            thetas[rings] = Mathf::PI * static_cast<float>(k) / static_cast<float>(kRings);
            shifts[rings] = 0;
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(kSegments);
            point(radius * std::cos(thetas[r]) + shifts[r], radius * std::sin(thetas[r]) * std::cos(phi),
                  radius * std::sin(thetas[r]) * std::sin(phi));
        }
    // Column 8 wraps to column 0, so the last segment closes on the first vertices without
    // duplicating the seam.
    auto ring = [&](int r, int s) { return base + 2 + r * kSegments + (s % kSegments); };
    for (int s = 0; s < kSegments; ++s) {
        Add(indices, vertices, base, ring(0, s), ring(0, s + 1), inside);
        Add(indices, vertices, base + 1, ring(rings - 1, s + 1), ring(rings - 1, s), inside);
        for (int r = 0; r + 1 < rings; ++r) {
            Add(indices, vertices, ring(r, s), ring(r + 1, s), ring(r + 1, s + 1), inside);
            Add(indices, vertices, ring(r, s), ring(r + 1, s + 1), ring(r, s + 1), inside);
        }
    }
}

}  // namespace

void Collider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const Transform& t = transform();
    const ColliderShape s = shape();
    switch (s.type) {
        case ColliderShape::Type::Box: {
            const int base = static_cast<int>(vertices.size());
            const Vector3 h = s.size * 0.5f;
            // A set bit means the positive side: corner 5 is +x, -y, +z.
            for (int i = 0; i < 8; ++i)
                vertices.push_back(t.TransformPoint(
                    s.center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z)));
            const Vector3 inside = t.TransformPoint(s.center);
            // Two triangles per face, corners by bit pattern (x 1, y 2, z 4).
            static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                                 {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
            // Each row walks round its face, so its first and third corners form the diagonal both
            // triangles share. The walking direction does not matter, as Add settles the winding.
            for (const auto& f : kFaces) {
                Add(indices, vertices, base + f[0], base + f[1], base + f[2], inside);
                Add(indices, vertices, base + f[0], base + f[2], base + f[3], inside);
            }
            break;
        }
        case ColliderShape::Type::Sphere: {
            // Scaled uniformly by the largest axis, as the physics shape is.
            const Vector3 sc = t.lossyScale();
            const float k = std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)});
            const Vector3 c = t.TransformPoint(s.center);
            const Quaternion q = t.rotation();
            // The mapping rotates and shifts without scaling, as k is already in the radius: scale
            // (1, 3, 2) turns radius 0.5 into 1.5.
            AppendRound(s.radius * k, 0.0f, 1, c, [&](Vector3 local) { return c + q * local; }, vertices, indices);
            break;
        }
        case ColliderShape::Type::Capsule: {
            // Below two radii the cylinder vanishes and AppendRound takes its sphere path: with
            // radius 0.5, height 2 leaves 0.5 and height 0.6 leaves 0.
            const float half = std::max(0.0f, s.height * 0.5f - s.radius);
            // Sizes stay local here, and TransformPoint applies the scale to each point. The clamp
            // keeps the axis a valid component index.
            AppendRound(s.radius, half, std::clamp(s.direction, 0, 2), t.TransformPoint(s.center),
                        [&](Vector3 local) { return t.TransformPoint(s.center + local); }, vertices, indices);
            break;
        }
        case ColliderShape::Type::Mesh: {
            if (s.mesh == nullptr) break;
            const int base = static_cast<int>(vertices.size());
            const std::size_t n = s.mesh->vertices.size();
            // Vertices are copied whether used or not, so a mesh index maps to base plus itself.
            for (const Vector3& v : s.mesh->vertices) vertices.push_back(t.TransformPoint(v));
            // Testing i + 2 drops a trailing partial triangle and avoids the unsigned wrap that
            // size - 2 would give on an empty list.
            for (std::size_t i = 0; i + 2 < s.mesh->indices.size(); i += 3) {
                const std::uint32_t a = s.mesh->indices[i], b = s.mesh->indices[i + 1], c = s.mesh->indices[i + 2];
                // One index out of range drops the whole triangle, keeping the output in groups of
                // three.
                if (a >= n || b >= n || c >= n) continue;
                indices.push_back(base + static_cast<int>(a));
                indices.push_back(base + static_cast<int>(b));
                indices.push_back(base + static_cast<int>(c));
            }
            break;
        }
    }
}

}  // namespace engine
