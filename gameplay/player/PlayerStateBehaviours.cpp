/*
 * Sets an animator layer's weight when a state begins and starts a tween that fades it out when
 * the state ends; the tween runs on after the exit callback has returned.
 */
#include "gameplay/player/PlayerStateBehaviours.h"

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviourRegistry.h"
#include "engine/core/Ref.h"
#include "engine/time/Tweens.h"
#include "gameplay/player/PlayerAnimatorParameters.h"

namespace Vellmark {

void Idle::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    static_cast<void>(animator.GetBool(PlayerAnim::kIsMoving));
}

void LayerWeigh::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int layerIndex) {
    animator.SetLayerWeight(layerIndex, 0.2f);
}

void LayerWeigh::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int layerIndex) {
    // The reference turns null if the animator is destroyed during the fade.
    const engine::Ref<engine::Animator> target(animator);
    // Copied so the tween does not need this object. Entry sets a fixed 0.2, so another
    // layerWeight makes the fade start with a jump.
    const float from = layerWeight;
    engine::Tweens::To([from] { return from; },
                       [target, layerIndex](float w) {
                           if (engine::Animator* a = target.get()) a->SetLayerWeight(layerIndex, w);
                       },
                       0.0f, 0.5f)
        .SetLink(animator);
}

void RegisterPlayerStateBehaviours() {
    engine::StateMachineBehaviourRegistry::Register<Idle>("Idle");
    engine::StateMachineBehaviourRegistry::Register<LayerWeigh>("LayerWeigh");
}

}  // namespace Vellmark
