/*
 * Turns a joint component into a Bullet constraint. The joint's anchor and axes give a frame on
 * its own body, and that frame is carried through the current world poses to the connected body or
 * the world. Both bodies must therefore stand where the joint should rest when the constraint is
 * made.
 */
#include "engine/physics/JointConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

btTransform JointFrameOnBody(const Joint& joint, Vector3 ownScale) {
    const Vector3 anchor = Vector3::Scale(joint.anchor(), ownScale);
    btVector3 axis = ToBt(joint.axis());
    // A near-zero axis cannot be normalised, so X stands in for it.
    if (axis.length2() < 1e-8f) axis = btVector3(1, 0, 0);
    axis.normalize();
    btVector3 second = joint.kind() == Joint::Kind::Character
                           ? ToBt(static_cast<const CharacterJoint&>(joint).swingAxis())
                           : btVector3(0, 1, 0);
    // Takes out the part along the axis: axis (1,0,0) and second (1,1,0) leave (0,1,0).
    second -= axis * axis.dot(second);
    // Second was parallel to the axis, as for a hinge about Y, so Bullet picks a perpendicular.
    if (second.length2() < 1e-8f) {
        btVector3 unused;
        btPlaneSpace1(axis, second, unused);
    }
    second.normalize();
    const btVector3 third = axis.cross(second);
    btMatrix3x3 basis;
    // setValue reads row by row, so each vector fills a column. Both orders are right-handed.
    if (joint.kind() == Joint::Kind::Hinge)
        basis.setValue(second.x(), third.x(), axis.x(), second.y(), third.y(), axis.y(), second.z(), third.z(),
                       axis.z());
    else
        basis.setValue(axis.x(), second.x(), third.x(), axis.y(), second.y(), third.y(), axis.z(), second.z(),
                       third.z());
    return btTransform(basis, ToBt(anchor));
}

// The constraint keeps references to the bodies, so they must outlive it.
std::unique_ptr<btTypedConstraint> MakeJointConstraint(const Joint& joint, Vector3 ownScale, btRigidBody& a,
                                                       btRigidBody* b) {
    const btTransform frameA = JointFrameOnBody(joint, ownScale);
    const btTransform worldFrame = a.getWorldTransform() * frameA;
    const btTransform frameB = b != nullptr ? b->getWorldTransform().inverse() * worldFrame : worldFrame;
    if (joint.kind() == Joint::Kind::Hinge) {
        const auto& h = static_cast<const HingeJoint&>(joint);
        auto c = b != nullptr ? std::make_unique<btHingeConstraint>(a, *b, frameA, frameB)
                              : std::make_unique<btHingeConstraint>(a, frameA);
        if (h.useLimits()) c->setLimit(btRadians(h.minLimit()), btRadians(h.maxLimit()));
        return c;
    }
    const auto& cj = static_cast<const CharacterJoint&>(joint);
    auto c = b != nullptr ? std::make_unique<btConeTwistConstraint>(a, *b, frameA, frameB)
                          : std::make_unique<btConeTwistConstraint>(a, frameA);
    // Bullet's twist limit is symmetric, so the larger magnitude counts: -20 and 70 give 70 either
    // way.
    const float twist = std::max(std::fabs(cj.lowTwistLimit()), std::fabs(cj.highTwistLimit()));
    c->setLimit(btRadians(std::max(cj.swing1Limit(), 0.0f)), btRadians(std::max(cj.swing2Limit(), 0.0f)),
                btRadians(twist));
    return c;
}

}  // namespace engine
