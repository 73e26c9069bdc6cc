/*
 * Creates named, placed and layered objects and hangs colliders on them, so that a test can state
 * its scene in a few lines. The shape helpers return the new collider for further changes, and
 * stepping the world is left to the test.
 */
#pragma once
// A world with helpers that build small physics scenes.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/WorldFixture.h"

namespace engine::testing {

class PhysicsFixture : public WorldFixture {
protected:
    // The physics settings are static and outlive a test's world, so they are reset before and
    // after: a test that changes one cannot affect the next.
    PhysicsFixture() { Physics::ResetSettings(); }
    ~PhysicsFixture() override { Physics::ResetSettings(); }

    PhysicsWorld& physics() { return world().Service<PhysicsWorld>(); }

    GameObject& Object(std::string_view name, Vector3 position, Transform* parent = nullptr, int layer = 0) {
        GameObject& go = Create(name, parent);
        // The position is set after parenting and in world space, so a child lands at the given
        // point wherever its parent is.
        go.transform().SetPosition(position);
        go.SetLayer(layer);
        return go;
    }
    BoxCollider& Box(std::string_view name, Vector3 position, Vector3 size, int layer = 0, bool trigger = false) {
        auto& box = Object(name, position, nullptr, layer).AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return box;
    }
    SphereCollider& Sphere(std::string_view name, Vector3 position, float radius) {
        auto& s = Object(name, position).AddComponent<SphereCollider>();
        s.SetRadius(radius);
        return s;
    }
    CapsuleCollider& Capsule(GameObject& go, float radius, float height, Vector3 center = Vector3::zero()) {
        auto& c = go.AddComponent<CapsuleCollider>();
        c.SetRadius(radius);
        c.SetHeight(height);
        c.SetCenter(center);
        return c;
    }
    // A floor whose top is at y = 0.
    BoxCollider& Floor() { return Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40)); }
};

}  // namespace engine::testing
