#pragma once
// Base of the collision shapes. A collider takes part in physics while it is
// enabled and its object is active in the hierarchy. Without a Rigidbody on its
// object or a parent it is static; moving its transform moves it (picked up at
// the next fixed step or query frame). Tag and layer are its object's.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsLink.h"

namespace engine {

class Rigidbody;
struct Mesh;

// A collider's shape in its own transform's space, before scale.
struct ColliderShape {
    enum class Type { Box, Sphere, Capsule, Mesh };
    Type type = Type::Box;
    Vector3 center;
    Vector3 size;           // box
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule, end to end
    int direction = 1;      // capsule axis: 0 X, 1 Y, 2 Z
    const Mesh* mesh = nullptr;
};

class Collider : public Component {
public:
    ~Collider() override;

    bool enabled() const { return enabledSelf(); }
    void SetEnabled(bool enabled) { SetEnabledSelf(enabled); }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The Rigidbody this collider moves with (on its object or the nearest
    // parent), or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider; empty (zero size at the transform's
    // position) while it is not in the physics world.
    Bounds bounds() const;

    virtual ColliderShape shape() const = 0;

    // Appends the collider's surface in world space: three indices per
    // triangle into `vertices`, front faces outward. Spheres and capsules come
    // out as coarse polyhedra. For navigation mesh building.
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

    // --- engine ---
    int physicsProxy() const { return link_.proxy(); }
    PhysicsLink& physicsLink() { return link_; }

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    // Setters of the shape's values call this to rebuild it.
    void ShapeChanged();

private:
    PhysicsLink link_;
    bool isTrigger_ = false;
};

}  // namespace engine
