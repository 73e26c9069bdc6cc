#pragma once
// Turns its object to face the weighted average position of its sources.
// Evaluated after LateUpdate (FramePhase::PostLateUpdate), so it sees the
// positions the frame's updates and late updates left.
// - Nothing happens while constraintActive is off, the component is disabled,
//   or no live source has a positive weight. Made active and locked, weight 1.
// - locked: the rotation is the look rotation (with roll and rotationOffset)
//   blended from rotationAtRest by weight. Unlocked: the object is left alone
//   and rotationOffset is recomputed to keep its current rotation.
// - Up is worldUp, or with useUpObject the direction to worldUpObject.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class AnimationSystem;

struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1.0f;
};

class LookAtConstraint : public Behaviour {
public:
    LookAtConstraint();
    ~LookAtConstraint() override;

    bool constraintActive() const { return constraintActive_; }
    void SetConstraintActive(bool active) { constraintActive_ = active; }
    bool locked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }
    float weight() const { return weight_; }
    void SetWeight(float weight);  // clamped to 0..1
    float roll() const { return roll_; }
    void SetRoll(float degrees) { roll_ = degrees; }
    Vector3 rotationOffset() const { return rotationOffset_; }  // Euler degrees
    void SetRotationOffset(Vector3 euler) { rotationOffset_ = euler; }
    Vector3 rotationAtRest() const { return rotationAtRest_; }  // Euler degrees
    void SetRotationAtRest(Vector3 euler) { rotationAtRest_ = euler; }
    Vector3 worldUp() const { return worldUp_; }
    void SetWorldUp(Vector3 up) { worldUp_ = up; }
    bool useUpObject() const { return useUpObject_; }
    void SetUseUpObject(bool use) { useUpObject_ = use; }
    Transform* worldUpObject() const { return worldUpObject_.get(); }
    void SetWorldUpObject(Transform* t) { worldUpObject_ = t; }

    int sourceCount() const { return static_cast<int>(sources_.size()); }
    int AddSource(ConstraintSource source);
    void RemoveSource(int index);
    ConstraintSource GetSource(int index) const;
    void SetSource(int index, ConstraintSource source);

    void Evaluate();

private:
    // The look rotation without offset; false when there is nothing to look at.
    bool LookRotation(Quaternion& out) const;

    std::vector<ConstraintSource> sources_;
    bool constraintActive_ = true;
    bool locked_ = true;
    float weight_ = 1.0f;
    float roll_ = 0.0f;
    Vector3 rotationOffset_ = Vector3::zero();
    Vector3 rotationAtRest_ = Vector3::zero();
    Vector3 worldUp_ = Vector3::up();
    bool useUpObject_ = false;
    Ref<Transform> worldUpObject_;
    AnimationSystem* system_;
};

}  // namespace engine
