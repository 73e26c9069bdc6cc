/*
 * Holds one animator's parameter values and tests transitions against them. Bind sizes the array
 * from a controller and fills in the defaults; after that, conditions use the indices resolved at
 * load time. Testing changes nothing, so whoever fires a transition calls ConsumeTriggers
 * separately.
 */
#include "engine/animation/AnimatorParameters.h"

namespace engine {

void AnimatorParameters::Bind(const AnimatorController* controller) {
    // Only a plain pointer is kept, so the controller must outlive this binding.
    controller_ = controller;
    // A null controller gives an empty array, so the reset below never touches the pointer.
    values_.assign(controller != nullptr ? controller->parameters.size() : 0, Value{});
    ResetToDefaults();
}

void AnimatorParameters::ResetToDefaults() {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const AnimatorControllerParameter& p = controller_->parameters[i];
        // Triggers start unset.
        values_[i] = Value{p.defaultFloat, p.defaultInt, p.type == AnimatorControllerParameterType::Bool && p.defaultBool};
    }
}

bool AnimatorParameters::Holds(const AnimatorCondition& c) const {
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    const bool isInt = type(c.parameter) == AnimatorControllerParameterType::Int;
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
        case AnimatorConditionMode::If: return v.b;
        case AnimatorConditionMode::IfNot: return !v.b;
        case AnimatorConditionMode::Greater: return number > c.threshold;
        case AnimatorConditionMode::Less: return number < c.threshold;
        // The threshold was read as a whole number, so 3.0 compares as 3.
        case AnimatorConditionMode::Equals: return v.i == static_cast<int>(c.threshold);
        case AnimatorConditionMode::NotEqual: return v.i != static_cast<int>(c.threshold);
    }
    return false;
}

bool AnimatorParameters::HoldsAll(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions)
        if (!Holds(c)) return false;
    // No conditions counts as true, leaving such a transition to its exit time.
    return true;
}

void AnimatorParameters::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (type(c.parameter) == AnimatorControllerParameterType::Trigger)
            values_[static_cast<std::size_t>(c.parameter)].b = false;
}

}  // namespace engine
