/*
 * Turns an object toward the weighted mean position of its sources. It registers with
 * AnimationSystem in its constructor and leaves in its destructor. LookRotation computes the aim,
 * and Evaluate either records the current rotation's offset from that aim or applies the aim with
 * the stored offset and weight.
 */
#include "engine/animation/LookAtConstraint.h"

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

LookAtConstraint::LookAtConstraint() : system_(&gameObject().world().Service<AnimationSystem>()) {
    system_->Add(*this);
}

LookAtConstraint::~LookAtConstraint() { system_->Remove(*this); }

void LookAtConstraint::SetWeight(float weight) {
    weight_ = std::isnan(weight) ? 0.0f : (weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight));
}

int LookAtConstraint::AddSource(ConstraintSource source) {
    sources_.push_back(source);
    return sourceCount() - 1;
}

void LookAtConstraint::RemoveSource(int index) {
    if (index >= 0 && index < sourceCount()) sources_.erase(sources_.begin() + index);
}

ConstraintSource LookAtConstraint::GetSource(int index) const {
    return index >= 0 && index < sourceCount() ? sources_[static_cast<std::size_t>(index)] : ConstraintSource{};
}

void LookAtConstraint::SetSource(int index, ConstraintSource source) {
    if (index >= 0 && index < sourceCount()) sources_[static_cast<std::size_t>(index)] = source;
}

bool LookAtConstraint::LookRotation(Quaternion& out) const {
    Vector3 sum = Vector3::zero();
    float total = 0.0f;
    for (const ConstraintSource& s : sources_) {
        const Transform* t = s.sourceTransform.get();
        // Skips dead references and weights that are zero, negative or NaN. Sources at x 0 and 4
        // with weights 1 and 3 give a target at 12 / 4 = 3.
        if (t == nullptr || !(s.weight > 0.0f)) continue;
        sum = sum + t->position() * s.weight;
        total += s.weight;
    }
    if (total <= 0.0f) return false;
    const Vector3 position = transform().position();
    const Vector3 direction = sum / total - position;
    // Within about 1e-5 units of the target there is no usable direction, so the object keeps its
    // rotation.
    if (direction.sqrMagnitude() < 1e-10f) return false;
    Vector3 up = worldUp_;
    if (useUpObject_)
        if (const Transform* u = worldUpObject_.get()) up = u->position() - position;
    out = Quaternion::LookRotation(direction, up) * Quaternion::AngleAxis(roll_, Vector3::forward());
    return true;
}

void LookAtConstraint::Evaluate() {
    if (!constraintActive_) return;
    Quaternion look;
    if (!LookRotation(look)) return;
    Transform& t = transform();
    if (!locked_) {
        // Solves look * offset = current rotation, so locking later at weight 1 starts from the
        // pose held now.
        rotationOffset_ = (Quaternion::Inverse(look) * t.rotation()).eulerAngles();
        return;
    }
    const Quaternion target = look * Quaternion::Euler(rotationOffset_);
    // Weight 0 gives the rest rotation, not the object's current one.
    t.SetRotation(weight_ >= 1.0f ? target : Quaternion::Slerp(Quaternion::Euler(rotationAtRest_), target, weight_));
}

}  // namespace engine
