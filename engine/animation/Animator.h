#pragma once
// Plays an animator controller on its object: parameters, layers, states,
// transitions, state behaviours, clip events and root motion. Updated by the
// AnimationSystem in the frame's animation phase (after navigation, before
// LateUpdate), with the scaled frame time x speed.
//
// - Disabled (or on an inactive object) it is frozen: no time passes, no
//   events, no root motion. Setters still work and are kept; enabling again
//   continues where it stopped (Rebind starts over).
// - Clip events call the method of that name registered on the object's
//   behaviours (MonoBehaviour::RegisterMethod). An event nobody receives is
//   skipped with one warning per animator and method name. While the call runs,
//   currentEvent() gives the event, for its argument.
// - Root motion: each frame the playing clips' root velocity x time, blended
//   over a transition, turned from the object's space into the world, gives
//   deltaPosition/deltaRotation, rootPosition/rootRotation and velocity. If a
//   behaviour on the object overrides OnAnimatorMove, it is called and
//   nothing is applied; otherwise with applyRootMotion the object is moved.
//   (MonoBehaviour's default OnAnimatorMove marks the call as not handled;
//   an override that calls it counts as not overriding.)
// - Bones are child transforms; the animator never writes them, so LateUpdate
//   may pose them freely.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorHash.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/AnimatorStateMachine.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class AnimationSystem;
class Animator;

// One parameter write made through the Animator's setters (also refused ones).
struct AnimatorParameterWrite {
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;  // bool, or true for SetTrigger and false for ResetTrigger
    bool applied = false;    // the controller has such a parameter of that type
};

// Sees every parameter write: tests record what game code asks of an animator.
class AnimatorParameterObserver {
public:
    virtual void OnParameterWrite(const Animator& animator, const AnimatorParameterWrite& write) = 0;

protected:
    ~AnimatorParameterObserver() = default;
};

class Animator : public Behaviour, private AnimatorStateListener {
public:
    explicit Animator(AnimatorControllerAsset controller = nullptr);
    ~Animator() override;

    static constexpr int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

    const AnimatorControllerAsset& runtimeAnimatorController() const { return controller_; }
    // Binds another controller (null: none) and starts from its defaults.
    void SetRuntimeAnimatorController(AnimatorControllerAsset controller);

    // --- parameters (a missing name or wrong type logs a warning) ----------
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    int GetInteger(std::string_view name) const;
    int GetInteger(int hash) const;
    bool GetBool(std::string_view name) const;  // bool or trigger
    bool GetBool(int hash) const;
    // Not owned; null to stop. It must outlive the animator or be removed first.
    void SetParameterObserver(AnimatorParameterObserver* observer) { observer_ = observer; }
    int parameterCount() const { return machine_.parameters().count(); }

    // --- layers and states --------------------------------------------------
    int layerCount() const { return machine_.layerCount(); }
    int GetLayerIndex(std::string_view layerName) const;  // -1 when there is none
    float GetLayerWeight(int layerIndex) const { return machine_.GetLayerWeight(layerIndex); }
    void SetLayerWeight(int layerIndex, float weight) { machine_.SetLayerWeight(layerIndex, weight); }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const { return machine_.GetCurrentStateInfo(layerIndex); }
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const { return machine_.GetNextStateInfo(layerIndex); }
    bool IsInTransition(int layerIndex) const { return machine_.IsInTransition(layerIndex); }

    // Take effect at the next update. layer -1: the first layer that has the
    // state. A state not found logs a warning.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f) {
        RequestState(StringToHash(stateName), stateName, layer, normalizedTime, 0.0f, false);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    // Blend from what plays now; the duration is a fraction of its length.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f) {
        RequestState(StringToHash(stateName), stateName, layer, normalizedTimeOffset, normalizedTransitionDuration, true);
    }
    void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1, float normalizedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1,
                              float normalizedTimeOffset = 0.0f) {
        RequestState(StringToHash(stateName), stateName, layer, normalizedTimeOffset, seconds, false);
    }
    void CrossFadeInFixedTime(int stateHash, float seconds, int layer = -1, float normalizedTimeOffset = 0.0f);

    // Back to every layer's default state, default weights and parameter
    // defaults, with no root motion pending. States are not sent OnStateExit.
    void Rebind();

    float speed() const { return speed_; }
    void SetSpeed(float speed);  // negative or NaN counts as 0

    // --- root motion ----------------------------------------------------------
    bool applyRootMotion() const { return applyRootMotion_; }
    void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
    // Of the last update, in world space.
    Vector3 deltaPosition() const { return deltaPosition_; }
    Quaternion deltaRotation() const { return deltaRotation_; }
    Vector3 rootPosition() const { return rootPosition_; }
    Quaternion rootRotation() const { return rootRotation_; }
    Vector3 velocity() const { return velocity_; }

    // The event being dispatched (null outside a clip-event call).
    const AnimationEvent* currentEvent() const { return currentEvent_; }
    // First state behaviour of type T, or null.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_)
            if (T* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // One animation step; the AnimationSystem calls it. dt is game time.
    void AnimationUpdate(float dt);

private:
    void StateEntered(int layer, int state, const AnimatorStateInfo& info) override;
    void StateUpdated(int layer, int state, const AnimatorStateInfo& info) override;
    void StateExited(int layer, int state, const AnimatorStateInfo& info) override;
    void ClipEventReached(int layer, int state, const AnimationEvent& event) override;

    enum class Callback { Enter, Update, Exit };
    void CallBehaviours(Callback which, int layer, int state, const AnimatorStateInfo& info);
    // Index of the parameter, or -1 with a warning (naming it when called by name).
    int ParameterIndex(int hash, std::string_view name, AnimatorControllerParameterType wanted, const char* what) const;
    void Write(int hash, std::string_view name, AnimatorControllerParameterType type, float f, int i, bool b,
               const char* what);
    void RequestState(int stateHash, std::string_view name, int layer, float normalizedTime, float duration,
                      bool normalizedDuration);
    void ApplyRootMotion(float dt);
    void BuildBehaviours();

    AnimatorControllerAsset controller_;
    AnimatorStateMachine machine_;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours_;  // by state, flat
    // Behaviours of a controller replaced during an update live to its end.
    std::vector<std::unique_ptr<StateMachineBehaviour>> retired_;
    unsigned bindCount_ = 0;
    bool updating_ = false;
    std::vector<int> behaviourStart_;   // per state of every layer, then one past the end
    std::vector<int> layerStateStart_;  // first state slot of each layer
    std::vector<unsigned char> eventWarned_;
    const AnimationEvent* currentEvent_ = nullptr;
    AnimatorParameterObserver* observer_ = nullptr;
    float speed_ = 1.0f;
    bool applyRootMotion_ = false;
    Vector3 deltaPosition_ = Vector3::zero();
    Quaternion deltaRotation_ = Quaternion::identity();
    Vector3 rootPosition_ = Vector3::zero();
    Quaternion rootRotation_ = Quaternion::identity();
    Vector3 velocity_ = Vector3::zero();
    AnimationSystem* system_;
};

}  // namespace engine
