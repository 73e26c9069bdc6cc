#pragma once
// A simulated body. Its colliders are those on its object and on children
// without a Rigidbody of their own (one compound shape). Dynamic: gravity and
// contacts move it, and each fixed step writes its pose into the transform.
// Kinematic: it follows its transform (or MovePosition/MoveRotation) and
// pushes dynamic bodies. The body turns about its transform's origin.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsLink.h"

namespace engine {


class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Linear damping per second, applied each step as v *= 1 / (1 + drag * dt).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    // Radians per second.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    // Ignored while kinematic. Wakes the body.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // A dynamic body wakes when touched by an awake one; a kinematic one when
    // its transform moves.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // The body's pose; setting it moves the body and its transform at once.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    // The pose the body reaches at the next fixed step (kinematic bodies sweep
    // there and push what is in the way; dynamic ones are placed there).
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    // --- engine ---
    int physicsProxy() const { return link_.proxy(); }
    PhysicsLink& physicsLink() { return link_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PhysicsLink link_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    // Kept while the body is out of the world.
    Vector3 velocity_;
    Vector3 angularVelocity_;
};

}  // namespace engine
