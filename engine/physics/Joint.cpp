/*
 * Joins the physics world on enable and leaves it on disable, while edits made in between rebuild
 * the joint there. Edits made outside a world only store their value.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Joint::~Joint() {
    // A joint already taken out has no proxy and is skipped.
    if (link_.inWorld()) link_.world()->RemoveJoint(*this);
}

void Joint::OnEnable() { gameObject().world().Service<PhysicsWorld>().AddJoint(*this); }

void Joint::OnDisable() {
    if (link_.world() != nullptr) link_.world()->RemoveJoint(*this);
}

Rigidbody* Joint::connectedBody() const { return connected_.get(); }

void Joint::SetConnectedBody(Rigidbody* body) {
    connected_ = Ref<Rigidbody>(body);
    Changed();
}

void Joint::Changed() {
    if (link_.inWorld()) link_.world()->RebuildJoint(*this);
}

}  // namespace engine
