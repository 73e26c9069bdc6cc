#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Joint::~Joint() {
    if (world_ != nullptr && proxy_ >= 0) world_->RemoveJoint(*this);
}

void Joint::OnEnable() { gameObject().world().Service<PhysicsWorld>().AddJoint(*this); }

void Joint::OnDisable() {
    if (world_ != nullptr) world_->RemoveJoint(*this);
}

Rigidbody* Joint::connectedBody() const { return connected_.get(); }

void Joint::SetConnectedBody(Rigidbody* body) {
    connected_ = Ref<Rigidbody>(body);
    Changed();
}

void Joint::Changed() {
    if (world_ != nullptr && proxy_ >= 0) world_->RebuildJoint(*this);
}

}  // namespace engine
