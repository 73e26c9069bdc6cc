#pragma once
// The parameter values of one animator, in a flat array indexed like the
// controller's parameters. Sized when a controller is bound; reading and
// writing never allocates.
#include <vector>

#include "engine/animation/AnimatorController.h"

namespace engine {

class AnimatorParameters {
public:
    void Bind(const AnimatorController* controller);
    void ResetToDefaults();

    int count() const { return static_cast<int>(values_.size()); }
    // Index of the parameter with this hash, or -1.
    int IndexOf(int nameHash) const { return controller_ != nullptr ? controller_->FindParameter(nameHash) : -1; }
    AnimatorControllerParameterType type(int index) const {
        return controller_->parameters[static_cast<std::size_t>(index)].type;
    }

    float GetFloat(int index) const { return values_[static_cast<std::size_t>(index)].f; }
    int GetInt(int index) const { return values_[static_cast<std::size_t>(index)].i; }
    bool GetBool(int index) const { return values_[static_cast<std::size_t>(index)].b; }
    void SetFloat(int index, float v) { values_[static_cast<std::size_t>(index)].f = v; }
    void SetInt(int index, int v) { values_[static_cast<std::size_t>(index)].i = v; }
    void SetBool(int index, bool v) { values_[static_cast<std::size_t>(index)].b = v; }

    bool Holds(const AnimatorCondition& condition) const;
    bool HoldsAll(const AnimatorStateTransition& transition) const;
    // A transition that fires uses up the triggers its conditions test.
    void ConsumeTriggers(const AnimatorStateTransition& transition);

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;  // bool and trigger
    };
    const AnimatorController* controller_ = nullptr;
    std::vector<Value> values_;
};

}  // namespace engine
