// Bullet shapes for collider descriptions, with the transform's scale baked in.
#include <algorithm>
#include <cmath>

#include "engine/physics/Mesh.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Floor for half extents and radii. A box of size (1, 0, 1) gets a half height of 0.0005, not a
// shape with no thickness.
constexpr float kMinExtent = 0.0005f;
constexpr btScalar kDefaultMargin = 0.04f;

Vector3 Abs(Vector3 v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

}  // namespace

// Sizes use the absolute scale, since a mirrored box is as big as the plain one, while the centre
// keeps the sign: centre x 1 at scale x -2 lands at -2. Callers must test out.shape, which stays
// null for a mesh with no usable triangle.
BuiltShape BuildShape(const ColliderShape& s, Vector3 lossyScale) {
    BuiltShape out;
    const Vector3 scale = Abs(lossyScale);
    out.offset.setOrigin(ToBt(Vector3::Scale(s.center, lossyScale)));
    switch (s.type) {
        case ColliderShape::Type::Box: {
            Vector3 half = Vector3::Scale(Abs(s.size), scale) * 0.5f;
            half = Vector3::Max(half, Vector3(kMinExtent, kMinExtent, kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin lies inside the box; keep it thinner than the box.
            const float smallest = std::min({half.x, half.y, half.z});
            // A half extent of 0.02 gives a margin of 0.01. From 0.08 upwards the default of 0.04
            // applies.
            box->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
            out.shape = std::move(box);
            break;
        }
        case ColliderShape::Type::Sphere: {
            // A sphere cannot stretch along one axis, so the largest scale wins: radius 0.5 at
            // scale (1, 3, 2) becomes 1.5.
            const float k = std::max({scale.x, scale.y, scale.z});
            out.shape = std::make_unique<btSphereShape>(std::max(kMinExtent, std::fabs(s.radius) * k));
            break;
        }
        case ColliderShape::Type::Capsule: {
            const int axis = std::clamp(s.direction, 0, 2);
            const float along = scale[axis];
            // The two other axes, by wrapping round: for axis 1 these are 2 and 0. The
            // cross-section must stay round, so the larger one sets the radius.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(kMinExtent, std::fabs(s.radius) * across);
            const float h = std::max(2.0f * r, std::fabs(s.height) * along);
            // The collider's height includes both caps and Bullet's does not. Height 2 with radius
            // 0.5 leaves a cylinder of 1. A height below 2r was raised to 2r above, so the
            // cylinder is never negative and the capsule shrinks to a sphere.
            const float cylinder = h - 2.0f * r;
            if (axis == 0)
                out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 2)
                out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        }
        case ColliderShape::Type::Mesh: {
            const Mesh* mesh = s.mesh;
            if (mesh == nullptr || mesh->indices.size() < 3) return BuiltShape{};
            const std::size_t vertexCount = mesh->vertices.size();
            out.meshIndices.reserve(mesh->indices.size());
            // One or two indices left over at the end are ignored: 7 indices give 2 triangles.
            for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                const std::uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
                if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
                    Debug::LogError("MeshCollider: triangle index out of range; triangle skipped");
                    continue;
                }
                out.meshIndices.push_back(static_cast<int>(a));
                out.meshIndices.push_back(static_cast<int>(b));
                out.meshIndices.push_back(static_cast<int>(c));
            }
            if (out.meshIndices.empty()) return BuiltShape{};
            out.meshVertices.reserve(vertexCount * 3);
            for (const Vector3& v : mesh->vertices) {
                // The signed scale is right here: a negative axis really mirrors the vertices.
                const Vector3 p = Vector3::Scale(v, lossyScale);
                out.meshVertices.push_back(p.x);
                out.meshVertices.push_back(p.y);
                out.meshVertices.push_back(p.z);
            }
            // Bullet keeps raw pointers into both vectors, and the shape keeps one to this
            // interface. The vectors must therefore be complete by now, must not grow later, and
            // must live as long as the shape.
            out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(out.meshIndices.size() / 3), out.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(vertexCount), out.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
            break;
        }
    }
    return out;
}

// Takes the point into the shape's own space, so that each test is centred and axis-aligned. A
// point exactly on the surface counts as inside.
bool PointInsideShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& point) {
    const btVector3 p = pose.invXform(point);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return std::fabs(p.x()) <= h.x() && std::fabs(p.y()) <= h.y() && std::fabs(p.z()) <= h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            return p.length2() <= r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            const int up = c.getUpAxis();
            btVector3 q = p;
            // Removes the part of p that the straight section covers, leaving the offset from the
            // nearest point of the segment. With half height 1, a p[up] of 1.3 leaves 0.3 and a
            // p[up] of 0.8 leaves 0.
            q[up] = std::max(btScalar(0), std::fabs(p[up]) - c.getHalfHeight());
            return q.length2() <= c.getRadius() * c.getRadius();
        }
        default:
            return false;  // meshes: rays hit front faces only
    }
}

namespace {

// Entry of the ray p + t d (local, |d| = 1) into a sphere at `c`; false if none at t >= 0.
bool SphereEntry(const btVector3& p, const btVector3& d, const btVector3& c, btScalar r, btScalar& t, btVector3& n) {
    const btVector3 m = p - c;
    const btScalar b = m.dot(d);
    const btScalar q = m.length2() - r * r;
    // Solves t² + 2bt + q = 0. Starting 5 before the centre with r = 1, b is -5, q is 24 and disc
    // is 1, so the ray enters at 4.
    const btScalar disc = b * b - q;
    if (disc < 0) return false;
    const btScalar hit = -b - std::sqrt(disc);
    // The smaller root is negative when the ray starts inside the sphere or has passed it. Neither
    // counts as an entry.
    if (hit < 0) return false;
    t = hit;
    n = (m + d * hit) / r;
    return true;
}

}  // namespace

// Finds where a ray from outside first meets the shape. dir must have unit length, and since the
// pose does not scale, t is the same distance in local and world space. On a miss t and normal are
// left alone.
bool RayEntry(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& dir,
              btScalar& t, btVector3& normal) {
    const btVector3 p = pose.invXform(from);
    // For a pure rotation the transpose is the inverse. A direction takes no translation.
    const btVector3 d = pose.getBasis().transpose() * dir;
    btVector3 n(0, 0, 0);
    bool found = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            // near is the latest entry into the three slabs and far the earliest exit. The ray
            // hits if it enters the last slab before it leaves the first.
            btScalar near = -BT_LARGE_FLOAT, far = BT_LARGE_FLOAT;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                // Parallel to this slab: outside it the ray can never hit, inside it the slab sets
                // no limit. This also avoids dividing by almost zero.
                if (std::fabs(d[i]) < 1e-12f) {
                    if (std::fabs(p[i]) > h[i]) return false;
                    continue;
                }
                btScalar a = (-h[i] - p[i]) / d[i], b = (h[i] - p[i]) / d[i];
                if (a > b) std::swap(a, b);
                if (a > near) {
                    near = a;
                    axis = i;
                }
                far = std::min(far, b);
            }
            // A negative near means that the ray starts inside the box or that the box lies
            // behind.
            if (axis < 0 || near > far || near < 0) return false;
            t = near;
            // The face that was entered looks against the ray: moving towards +x, it is the -x
            // face.
            n[axis] = d[axis] > 0 ? -1 : 1;
            found = true;
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            found = SphereEntry(p, d, btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), t, n);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            const int up = c.getUpAxis();
            const btScalar r = c.getRadius(), half = c.getHalfHeight();
            btScalar best = BT_LARGE_FLOAT;
            // The side: the cylinder round the axis, within the straight part.
            btVector3 p2 = p, d2 = d;
            // Without the part along the axis this is a ray against a circle. d2 is no longer of
            // unit length, hence the factor a in the quadratic.
            p2[up] = 0;
            d2[up] = 0;
            const btScalar a = d2.length2();
            if (a > 1e-12f) {
                const btScalar b = p2.dot(d2), q = p2.length2() - r * r;
                const btScalar disc = b * b - a * q;
                if (disc >= 0) {
                    const btScalar hit = (-b - std::sqrt(disc)) / a;
                    if (hit >= 0 && std::fabs(p[up] + d[up] * hit) <= half) {
                        best = hit;
                        n = (p2 + d2 * hit) / r;
                    }
                }
            }
            // The two caps.
            for (btScalar sign : {btScalar(1), btScalar(-1)}) {
                btVector3 centre(0, 0, 0);
                centre[up] = sign * half;
                btScalar hit;
                btVector3 hn;
                // Just the outer half of each sphere belongs to the surface. The inner half lies
                // within the cylinder, and a ray starting in there could otherwise report a hit on
                // it.
                if (SphereEntry(p, d, centre, r, hit, hn) && hit < best && sign * (p[up] + d[up] * hit) >= half) {
                    best = hit;
                    n = hn;
                }
            }
            if (best == BT_LARGE_FLOAT) return false;
            t = best;
            found = true;
            break;
        }
        default:
            return false;
    }
    if (found) normal = pose.getBasis() * n;
    return found;
}

}  // namespace engine
