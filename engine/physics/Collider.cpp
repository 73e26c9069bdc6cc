#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Normally gone at OnDisable; this covers a collider freed without it.
    // No callbacks from a half-destroyed collider.
    if (world_ != nullptr && proxy_ >= 0) world_->impl().RemoveCollider(*this, false);
}

void Collider::OnEnable() { gameObject().world().Service<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
    if (world_ != nullptr) world_->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_ != nullptr && proxy_ >= 0) world_->RebuildCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (world_ != nullptr && proxy_ >= 0) {
        const ColliderProxy& p = world_->impl().colliders[static_cast<std::size_t>(proxy_)];
        return p.body >= 0 ? world_->impl().bodies[static_cast<std::size_t>(p.body)].rb : nullptr;
    }
    return GetComponentInParent<Rigidbody>(true);
}

Bounds Collider::bounds() const {
    if (world_ == nullptr || proxy_ < 0) return Bounds(transform().position(), Vector3::zero());
    const PhysicsWorldImpl& m = world_->impl();
    const ColliderProxy& p = m.colliders[static_cast<std::size_t>(proxy_)];
    if (!p.inBullet || !p.built.shape) return Bounds(transform().position(), Vector3::zero());
    btTransform pose;
    if (p.child >= 0) {
        const BodyProxy& b = m.bodies[static_cast<std::size_t>(p.body)];
        pose = b.body->getWorldTransform() * b.compound->getChildTransform(p.child);
    } else {
        pose = p.object->getWorldTransform();
    }
    btVector3 lo, hi;
    p.built.shape->getAabb(pose, lo, hi);
    Bounds out;
    out.SetMinMax(FromBt(lo), FromBt(hi));
    return out;
}

}  // namespace engine
