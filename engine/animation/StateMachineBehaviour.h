#pragma once
// Script attached to an animator state. Each Animator makes its own instances
// (by type name, from StateMachineBehaviourRegistry) when its controller is
// bound, so a behaviour may keep per-animator fields.
#include "engine/animation/AnimatorStateInfo.h"

namespace engine {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    // When a transition into the state starts (or the state is played or
    // entered as the layer's default).
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    // Each animation update between enter and exit (not in the frames of either).
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    // When the transition out of the state ends (or another state is played).
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

}  // namespace engine
