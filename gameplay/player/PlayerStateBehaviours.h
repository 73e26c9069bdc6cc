#pragma once
// Two state behaviours of the character's animator controller (registered by
// name with the content): Idle reads "isMoving" on entry and does nothing
// else; LayerWeigh holds its layer at 0.2 while the state plays and, on
// leaving, fades it from layerWeight to 0 over half a second.
#include "engine/animation/StateMachineBehaviour.h"

namespace Vellmark {

class Idle : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
};

class LayerWeigh : public engine::StateMachineBehaviour {
public:
    float layerWeight = 0.2f;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
};

// Makes both known to animator controllers by name ("Idle", "LayerWeigh").
void RegisterPlayerStateBehaviours();

}  // namespace Vellmark
