// An animator controller file, and, when it is accepted, a few frames of it
// playing on an object: parameters set and cleared, clip events received,
// state behaviours called. An accepted controller must play each frame in
// bounded time; a refused one names what is wrong.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "FuzzInput.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/animation/StateMachineBehaviourRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"

using namespace vellmark::fuzz;

namespace {

// Receives every clip event the controller names; each call must come with its event.
struct EventReceiver final : engine::MonoBehaviour {
    engine::Animator* animator = nullptr;
    void OnClipEvent() {
        Require(animator != nullptr && animator->currentEvent() != nullptr, "a clip event call without its event");
    }
};

// Stands for the game's state behaviours, which change layer weights as states play.
struct WeighingBehaviour final : engine::StateMachineBehaviour {
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int layer) override {
        animator.SetLayerWeight(layer, 0.5f);
    }
};

void SetEveryParameter(engine::Animator& animator, const engine::AnimatorController& controller, bool on) {
    for (const auto& p : controller.parameters) switch (p.type) {
            case engine::AnimatorControllerParameterType::Float: animator.SetFloat(p.nameHash, on ? 1.0f : -1.0f); break;
            case engine::AnimatorControllerParameterType::Int: animator.SetInteger(p.nameHash, on ? 1 : 0); break;
            case engine::AnimatorControllerParameterType::Bool: animator.SetBool(p.nameHash, on); break;
            case engine::AnimatorControllerParameterType::Trigger:
                if (on) animator.SetTrigger(p.nameHash);
                else animator.ResetTrigger(p.nameHash);
                break;
        }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The names the game's controllers use, and one for hand-made seeds.
    for (const char* name : {"Idle", "LayerWeigh", "Probe"})
        engine::StateMachineBehaviourRegistry::Register<WeighingBehaviour>(name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CheckedLog log;
    engine::AnimatorControllerLoadResult loaded =
        engine::AnimatorControllerLoader::FromJson(AsText(data, size), "fuzz/animator.controller.json");
    if (!loaded) {
        Require(!loaded.error().empty(), "a refused controller gave no error");
        return 0;
    }
    const engine::AnimatorController& controller = *loaded.value();

    engine::World world;
    engine::GameObject& go = engine::GameObject::Create("Animated");
    auto& receiver = go.AddComponent<EventReceiver>();
    std::set<std::string> names;
    for (const auto& layer : controller.layers)
        for (const auto& state : layer.states)
            for (const auto& event : state.clip.events) names.insert(event.functionName);
    for (const std::string& name : names) receiver.RegisterMethod(name, &EventReceiver::OnClipEvent);
    engine::Animator& animator = go.AddComponent<engine::Animator>(loaded.value());
    receiver.animator = &animator;

    world.StepFrames(4);
    SetEveryParameter(animator, controller, true);
    world.StepFrames(4);
    SetEveryParameter(animator, controller, false);
    world.StepFrames(4);
    return 0;
}
