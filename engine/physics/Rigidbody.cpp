/*
 * Keeps a body's settings and its Bullet counterpart in step. While the body is in a world, its
 * link leads to a proxy holding the btRigidBody, and velocity and pose are read from there;
 * otherwise the stored fields and the transform answer. Enabling adds the body to the physics
 * service, and disabling saves its motion before taking it out. Mass, kinematic state and gravity
 * are stored first and then applied through SetBodyKind, so a setter called out of the world still
 * records its value.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

// The body's proxy while it is in a world.
BodyProxy* ProxyOf(const PhysicsLink& link) {
    return link.inWorld() ? PhysicsWorldImpl::Of(*link.world()).Body(link.proxy()) : nullptr;
}

// Null out of the world; callers then fall back to stored values or do nothing.
btRigidBody* BodyOf(const PhysicsLink& link) {
    BodyProxy* b = ProxyOf(link);
    return b != nullptr ? b->body.get() : nullptr;
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (link_.inWorld()) link_.world()->RemoveBody(*this);
}

void Rigidbody::OnEnable() { gameObject().world().Service<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (!link_.inWorld()) return;
    // Kept while the body is out of the world, for when it comes back.
    velocity_ = velocity();
    // Both velocities are read before RemoveBody, while the getters can still reach the Bullet
    // body.
    angularVelocity_ = angularVelocity();
    link_.world()->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    // Bullet takes zero mass to mean a static body, so zero, negative and NaN masses become 0.0001
    // instead.
    mass_ = mass > 0 ? mass : 1e-4f;
    if (link_.inWorld()) PhysicsWorldImpl::Of(*link_.world()).SetBodyKind(link_.proxy());
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    // Set before the proxy lookup, so a body out of the world still remembers the choice.
    isKinematic_ = kinematic;
    BodyProxy* b = ProxyOf(link_);
    if (b == nullptr) return;
    // Start from where the transform (the animated bone) is now.
    Transform& t = transform();
    b->position = t.position();
    b->rotation = t.rotation();
    b->body->setWorldTransform(ToBt(b->position, b->rotation));
    // The interpolation pose is moved too, or Bullet could blend from where the body stood before
    // the switch.
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
    b->kinematicAsleep = false;
    PhysicsWorldImpl::Of(*link_.world()).SetBodyKind(link_.proxy());
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (link_.inWorld()) PhysicsWorldImpl::Of(*link_.world()).SetBodyKind(link_.proxy());
}

// The comparison is false for NaN as well, so NaN and negative drag both become 0.
void Rigidbody::SetDrag(float drag) { drag_ = drag > 0 ? drag : 0.0f; }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = drag > 0 ? drag : 0.0f; }

Vector3 Rigidbody::velocity() const {
    const btRigidBody* body = BodyOf(link_);
    return body != nullptr ? FromBt(body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
    if (btRigidBody* body = BodyOf(link_); body != nullptr && !isKinematic_) {
        body->setLinearVelocity(ToBt(v));
        // A zero velocity leaves a sleeping body asleep, since it gives it nothing to do.
        if (v.sqrMagnitude() > 0) body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    const btRigidBody* body = BodyOf(link_);
    return body != nullptr ? FromBt(body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    if (btRigidBody* body = BodyOf(link_); body != nullptr && !isKinematic_) {
        body->setAngularVelocity(ToBt(w));
        if (w.sqrMagnitude() > 0) body->activate(true);
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* body = BodyOf(link_);
    if (body == nullptr || isKinematic_) return;
    // Bullet does not integrate sleeping bodies, so the body is woken before the push is applied.
    body->activate(true);
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        // Dividing by the inverse mass multiplies by the mass: at mass 2 the inverse is 0.5, so an
        // acceleration of 3 becomes a force of 6.
        case ForceMode::Acceleration: body->applyCentralForce(f / body->getInvMass()); break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + f); break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* body = BodyOf(link_);
    if (body == nullptr || isKinematic_) return;
    body->activate(true);
    const btVector3 t = ToBt(torque);
    // Mass-independent modes act through the world inertia tensor.
    const btMatrix3x3& invInertia = body->getInvInertiaTensorWorld();
    // A zero determinant means the body cannot turn about some axis; the tensor then has no
    // inverse, and an Acceleration torque is dropped.
    const bool invertible = invInertia.determinant() != 0;
    switch (mode) {
        case ForceMode::Force: body->applyTorque(t); break;
        case ForceMode::Acceleration:
            // The inverse of the inverse inertia is the inertia itself, so this is torque =
            // inertia * angular acceleration: with 0.5 on the diagonal, 3 becomes 6.
            if (invertible) body->applyTorque(invInertia.inverse() * t);
            break;
        case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + t); break;
    }
}

void Rigidbody::Sleep() {
    BodyProxy* b = ProxyOf(link_);
    if (b == nullptr) return;
    if (isKinematic_) {
        // A kinematic body's sleep is a flag on the proxy, apart from Bullet's activation state;
        // its velocities are left alone.
        b->kinematicAsleep = true;
        return;
    }
    // Motion is cleared first, so the body does not carry on at its old speed when it wakes.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    BodyProxy* b = ProxyOf(link_);
    if (b == nullptr) return;
    if (isKinematic_)
        b->kinematicAsleep = false;
    else
        b->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    BodyProxy* b = ProxyOf(link_);
    // A body out of the world counts as awake, even if Sleep() was called on it there, which does
    // nothing.
    if (b == nullptr) return false;
    return isKinematic_ ? b->kinematicAsleep : !b->body->isActive();
}

Vector3 Rigidbody::position() const {
    const btRigidBody* body = BodyOf(link_);
    return body != nullptr ? FromBt(body->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    const btRigidBody* body = BodyOf(link_);
    return body != nullptr ? FromBt(body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::SetPosition(Vector3 p) {
    Transform& t = transform();
    t.SetPosition(p);
    if (BodyProxy* b = ProxyOf(link_)) {
        // Read back from the transform rather than copied from p, so the proxy holds exactly what
        // the transform reports.
        b->position = t.position();
        // Starts from the current Bullet pose, so replacing the origin keeps the rotation.
        btTransform w = b->body->getWorldTransform();
        w.setOrigin(ToBt(b->position));
        b->body->setWorldTransform(w);
        b->body->setInterpolationWorldTransform(w);
        // Refreshes the broadphase box now, so a query made before the next step finds the body at
        // its new place.
        PhysicsWorldImpl::Of(*link_.world()).dynamics.updateSingleAabb(b->body.get());
    }
}

void Rigidbody::SetRotation(Quaternion q) {
    Transform& t = transform();
    t.SetRotation(q);
    if (BodyProxy* b = ProxyOf(link_)) {
        b->rotation = t.rotation();
        btTransform w = b->body->getWorldTransform();
        w.setRotation(ToBt(b->rotation));
        b->body->setWorldTransform(w);
        b->body->setInterpolationWorldTransform(w);
        PhysicsWorldImpl::Of(*link_.world()).dynamics.updateSingleAabb(b->body.get());
    }
}

void Rigidbody::MovePosition(Vector3 p) {
    if (BodyProxy* b = ProxyOf(link_)) {
        // Only a request: the transform and the Bullet pose stay as they are here, and a second
        // call before the step replaces the first target.
        b->hasMove = true;
        b->movePosition = p;
    } else {
        transform().SetPosition(p);
    }
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (BodyProxy* b = ProxyOf(link_)) {
        b->hasTurn = true;
        b->moveRotation = q;
    } else {
        transform().SetRotation(q);
    }
}

}  // namespace engine
