#pragma once
// How a joint becomes a Bullet constraint. The joint's frame on its own body
// has its origin at the anchor (scaled with the body) and the joint's main axis
// as X for a character joint's cone twist or as Z for a hinge, with the second
// axis (the swing axis, or up for a hinge) made square to it. The connected
// side gets the same frame as seen from the connected body, or from the world,
// as the two stand when the constraint is made. Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/math/Vector3.h"

namespace engine {

class Joint;

// The joint's frame in its own body's space; `ownScale` is the body's lossy scale.
btTransform JointFrameOnBody(const Joint& joint, Vector3 ownScale);

// A hinge or cone-twist constraint between `a` (the own body) and `b`, or the
// world when `b` is null, with the joint's limits.
std::unique_ptr<btTypedConstraint> MakeJointConstraint(const Joint& joint, Vector3 ownScale, btRigidBody& a,
                                                       btRigidBody* b);

}  // namespace engine
