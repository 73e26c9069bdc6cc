/*
 * Keeps a collider's place in the physics world in step with its component state: enabling adds
 * it, disabling removes it, and a changed shape or trigger flag rebuilds it. The state shared by
 * these steps is link_, which also decides whether queries ask the physics world or fall back.
 */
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
    if (link_.inWorld()) PhysicsWorldImpl::Of(*link_.world()).RemoveCollider(*this, false);
}

void Collider::OnEnable() { gameObject().world().Service<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
    if (link_.world() != nullptr) link_.world()->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

// Outside a world there is nothing to rebuild; the setter's new value simply stays stored.
void Collider::ShapeChanged() {
    if (link_.inWorld()) link_.world()->RebuildCollider(*this);
}

// The parent search covers colliders that are not in a world.
Rigidbody* Collider::attachedRigidbody() const {
    if (link_.inWorld()) return PhysicsWorldImpl::Of(*link_.world()).AttachedBody(link_.proxy());
    return GetComponentInParent<Rigidbody>(true);
}

Bounds Collider::bounds() const {
    Bounds out(transform().position(), Vector3::zero());
    if (link_.inWorld()) PhysicsWorldImpl::Of(*link_.world()).ColliderBounds(link_.proxy(), out);
    return out;
}

}  // namespace engine
