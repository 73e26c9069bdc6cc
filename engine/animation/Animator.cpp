/*
 * Connects an animator controller's state machine to its game object. Each update steps the
 * machine, which reports back through the listener methods; these call the state behaviours or
 * send clip events to the object, and afterwards the root motion is worked out and possibly
 * applied. Those callbacks are outside code that may destroy this animator or bind another
 * controller, so the update path holds a Ref to itself and compares bindCount_ or the controller
 * pointer before touching its own data again. Parameter setters and state requests go straight to
 * the machine.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/StateMachineBehaviourRegistry.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

// Clip events carry the method id computed when the controller was loaded.
static_assert(AnimatorMethodHash("PlayerCanAim") == MethodId::Hash("PlayerCanAim"));

Animator::Animator(AnimatorControllerAsset controller)
    : system_(&gameObject().world().Service<AnimationSystem>()) {
    system_->Add(*this);
    SetRuntimeAnimatorController(std::move(controller));
}

Animator::~Animator() { system_->Remove(*this); }

// The machine is bound first, then everything sized by the controller is rebuilt to match it: the
// behaviour tables and one warning flag per clip event. Clearing the flags means a newly bound
// controller can warn again about events without a receiver.
void Animator::SetRuntimeAnimatorController(AnimatorControllerAsset controller) {
    controller_ = std::move(controller);
    machine_.Bind(controller_);
    BuildBehaviours();
    eventWarned_.assign(controller_ != nullptr ? static_cast<std::size_t>(controller_->eventCount()) : 0, 0);
    deltaPosition_ = Vector3::zero();
    deltaRotation_ = Quaternion::identity();
    velocity_ = Vector3::zero();
}

// Creates the state behaviours in one flat list, with two index tables to find a state's share.
// For two layers, the first with states holding 1 and 0 behaviours and the second with one state
// holding 2, layerStateStart_ is {0, 2} and behaviourStart_ is {0, 1, 1, 3}. State 0 of layer 1
// then uses slot 2, which covers behaviours 1 and 2.
void Animator::BuildBehaviours() {
    // Tells a CallBehaviours loop further up the stack that its indices no longer fit these
    // tables.
    ++bindCount_;
    // One of these behaviours may be the caller, so during an update they are parked in retired_
    // rather than destroyed under their own running method.
    if (updating_)
        for (auto& b : behaviours_) retired_.push_back(std::move(b));
    behaviours_.clear();
    behaviourStart_.clear();
    layerStateStart_.clear();
    if (controller_ == nullptr) return;
    for (const AnimatorControllerLayer& layer : controller_->layers) {
        layerStateStart_.push_back(static_cast<int>(behaviourStart_.size()));
        for (const AnimatorState& state : layer.states) {
            behaviourStart_.push_back(static_cast<int>(behaviours_.size()));
            for (const std::string& type : state.behaviours) {
                std::unique_ptr<StateMachineBehaviour> b = StateMachineBehaviourRegistry::Create(type);
                if (b == nullptr)
                    Debug::LogError(controller_->name + ": state \"" + layer.name + "." + state.name +
                                    "\": no state behaviour type \"" + type + "\" is registered; it is left out");
                // An unregistered type leaves a null entry, which CallBehaviours and GetBehaviour
                // pass over.
                behaviours_.push_back(std::move(b));
            }
        }
    }
    // The extra end entry lets the last state read its range from slot + 1 like the others.
    behaviourStart_.push_back(static_cast<int>(behaviours_.size()));
}

// Unlike binding a controller, this keeps the existing behaviour objects, their fields and the
// event warnings already given.
void Animator::Rebind() {
    machine_.Rebind();
    deltaPosition_ = Vector3::zero();
    deltaRotation_ = Quaternion::identity();
    velocity_ = Vector3::zero();
}

// Infinity also becomes 0. At speed 0 the machine is still updated, with a step of zero.
void Animator::SetSpeed(float speed) { speed_ = std::isfinite(speed) && speed > 0.0f ? speed : 0.0f; }

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (controller_ == nullptr) return -1;
    for (std::size_t i = 0; i < controller_->layers.size(); ++i)
        if (controller_->layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

// --- parameters ---------------------------------------------------------------

int Animator::ParameterIndex(int hash, std::string_view name, AnimatorControllerParameterType wanted,
                             const char* what) const {
    const AnimatorParameters& p = machine_.parameters();
    // Lookup is by hash alone; the name serves just the warning text, which falls back to the hash
    // when the name is empty.
    const int index = p.IndexOf(hash);
    if (index < 0) {
        Debug::LogWarning("Animator on '" + gameObject().name() + "': " + what + ": no parameter " +
                          (name.empty() ? "with hash " + std::to_string(hash) : "\"" + std::string(name) + "\""));
        return -1;
    }
    const AnimatorControllerParameterType type = p.type(index);
    // The leniency goes one way: SetBool and GetBool accept a trigger, but SetTrigger and
    // ResetTrigger on a bool are refused with a warning.
    const bool flagLike = wanted == AnimatorControllerParameterType::Bool &&
                          type == AnimatorControllerParameterType::Trigger;
    if (type != wanted && !flagLike) {
        Debug::LogWarning("Animator on '" + gameObject().name() + "': " + what + ": parameter \"" +
                          controller_->parameters[static_cast<std::size_t>(index)].name + "\" is of another type");
        return -1;
    }
    return index;
}

namespace {
using Type = AnimatorControllerParameterType;
}  // namespace

// The common path of the setters. Only the value matching the type is stored; the other two arrive
// as zero or false and are passed on to the observer as they are.
void Animator::Write(int hash, std::string_view name, Type type, float f, int i, bool b, const char* what) {
    const int index = ParameterIndex(hash, name, type, what);
    if (index >= 0) {
        AnimatorParameters& p = machine_.parameters();
        switch (type) {
            case Type::Float: p.SetFloat(index, f); break;
            case Type::Int: p.SetInt(index, i); break;
            // Setting and resetting a trigger are the same write as a bool, with true and false.
            case Type::Bool:
            case Type::Trigger: p.SetBool(index, b); break;
        }
    }
    // Called after the write, so the observer can already read the new value. It also hears of
    // refused writes, and the type it gets is the one asked for: SetBool on a trigger is reported
    // as Bool.
    if (observer_ != nullptr) observer_->OnParameterWrite(*this, {hash, type, f, i, b, index >= 0});
}

void Animator::SetFloat(std::string_view name, float value) {
    Write(StringToHash(name), name, Type::Float, value, 0, false, "SetFloat");
}
void Animator::SetFloat(int hash, float value) { Write(hash, {}, Type::Float, value, 0, false, "SetFloat"); }
void Animator::SetInteger(std::string_view name, int value) {
    Write(StringToHash(name), name, Type::Int, 0.0f, value, false, "SetInteger");
}
void Animator::SetInteger(int hash, int value) { Write(hash, {}, Type::Int, 0.0f, value, false, "SetInteger"); }
void Animator::SetBool(std::string_view name, bool value) {
    Write(StringToHash(name), name, Type::Bool, 0.0f, 0, value, "SetBool");
}
void Animator::SetBool(int hash, bool value) { Write(hash, {}, Type::Bool, 0.0f, 0, value, "SetBool"); }
void Animator::SetTrigger(std::string_view name) {
    Write(StringToHash(name), name, Type::Trigger, 0.0f, 0, true, "SetTrigger");
}
void Animator::SetTrigger(int hash) { Write(hash, {}, Type::Trigger, 0.0f, 0, true, "SetTrigger"); }
void Animator::ResetTrigger(std::string_view name) {
    Write(StringToHash(name), name, Type::Trigger, 0.0f, 0, false, "ResetTrigger");
}
void Animator::ResetTrigger(int hash) { Write(hash, {}, Type::Trigger, 0.0f, 0, false, "ResetTrigger"); }
// The getters share the setters' lookup, so a missing or mistyped parameter logs a warning and
// reads as 0 or false.
float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(StringToHash(name), name, Type::Float, "GetFloat");
    return i >= 0 ? machine_.parameters().GetFloat(i) : 0.0f;
}
float Animator::GetFloat(int hash) const {
    const int i = ParameterIndex(hash, {}, Type::Float, "GetFloat");
    return i >= 0 ? machine_.parameters().GetFloat(i) : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(StringToHash(name), name, Type::Int, "GetInteger");
    return i >= 0 ? machine_.parameters().GetInt(i) : 0;
}
int Animator::GetInteger(int hash) const {
    const int i = ParameterIndex(hash, {}, Type::Int, "GetInteger");
    return i >= 0 ? machine_.parameters().GetInt(i) : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(StringToHash(name), name, Type::Bool, "GetBool");
    return i >= 0 && machine_.parameters().GetBool(i);
}
bool Animator::GetBool(int hash) const {
    const int i = ParameterIndex(hash, {}, Type::Bool, "GetBool");
    return i >= 0 && machine_.parameters().GetBool(i);
}

// --- playing states -------------------------------------------------------------

void Animator::RequestState(int stateHash, std::string_view name, int layer, float normalizedTime, float duration,
                            bool normalizedDuration) {
    if (controller_ == nullptr) return;
    int state = -1;
    // A negative layer means search: the loop stops at the first layer holding the state and
    // stores that layer for the calls below. If none has it, layer stays negative and the warning
    // leaves the layer out.
    if (layer < 0) {
        for (int l = 0; l < layerCount() && state < 0; ++l)
            if ((state = controller_->FindState(l, stateHash)) >= 0) layer = l;
    } else {
        state = controller_->FindState(layer, stateHash);
    }
    if (state < 0) {
        Debug::LogWarning("Animator on '" + gameObject().name() + "': no state " +
                          (name.empty() ? "with hash " + std::to_string(stateHash) : "\"" + std::string(name) + "\"") +
                          (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
        return;
    }
    // A normalised duration counts in lengths of what plays now, as an
    // authored transition's does.
    float seconds = duration;
    // The layer must be resolved by now, since the length is read from it. A duration of 0.25
    // while a 2 second state plays becomes 0.5 seconds.
    if (normalizedDuration)
        seconds = duration * machine_.GetCurrentStateInfo(layer).length;
    machine_.RequestState(layer, state, normalizedTime, seconds);
}

// An immediate switch is a request with a blend of zero length.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    RequestState(stateHash, {}, layer, normalizedTime, 0.0f, false);
}
void Animator::CrossFade(int stateHash, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
    RequestState(stateHash, {}, layer, normalizedTimeOffset, normalizedTransitionDuration, true);
}
void Animator::CrossFadeInFixedTime(int stateHash, float seconds, int layer, float normalizedTimeOffset) {
    RequestState(stateHash, {}, layer, normalizedTimeOffset, seconds, false);
}

// --- the update ------------------------------------------------------------------

void Animator::AnimationUpdate(float dt) {
    if (controller_ == nullptr) return;
    // Callbacks during the machine's update can destroy this component. The Ref then tests false,
    // and the return below comes before any member is touched.
    const Ref<Animator> self(this);
    // While this is set, BuildBehaviours retires replaced behaviours instead of destroying them.
    updating_ = true;
    machine_.Update(dt * speed_, *this);
    if (!self) return;
    updating_ = false;
    // The machine has returned, so no state callback from this update is still running in a
    // retired behaviour.
    retired_.clear();
    if (!goingAway()) ApplyRootMotion(dt);  // a clip event may have destroyed it
}

// Turns the machine's object-space motion into world space, publishes the results, then lets
// behaviours take over before moving the transform. The root values are filled in even when
// nothing is applied, so an OnAnimatorMove handler can read them.
void Animator::ApplyRootMotion(float dt) {
    const AnimatorRootMotion& m = machine_.rootMotion();
    Transform& t = transform();
    const Quaternion rotation = t.rotation();
    // Uses the rotation from before this step's yaw, so the object travels along its old heading
    // and turns afterwards.
    deltaPosition_ = rotation * Vector3(m.delta[0], m.delta[1], m.delta[2]);
    // The yaw axis is the object's own up direction expressed in world space, so a tilted object
    // turns about its tilted axis. That makes the delta a world rotation, which is why it is
    // multiplied on the left below.
    deltaRotation_ = m.yawDegrees != 0.0f ? Quaternion::AngleAxis(m.yawDegrees, rotation * Vector3::up())
                                          : Quaternion::identity();
    rootPosition_ = t.position() + deltaPosition_;
    rootRotation_ = deltaRotation_ * rotation;
    // The delta was produced with dt * speed_ but is divided by plain dt, so speed 2 shows up as
    // doubled velocity. A zero dt, as in a paused frame, gives zero instead of a division by zero.
    velocity_ = dt > 0.0f ? deltaPosition_ / dt : Vector3::zero();

    // A behaviour's OnAnimatorMove takes the place of applying root motion.
    bool handled = false;
    GameObject& go = gameObject();
    // The count is read again each time round because a handler may add or remove components. The
    // loop does not stop at the first handler; later behaviours are called too.
    for (int i = 0; i < go.componentCount(); ++i) {
        auto* b = ComponentCast<MonoBehaviour>(&go.GetComponentAt(i));
        // A disabled behaviour is not asked, so its override does not hold back root motion.
        if (b == nullptr || !b->enabled() || b->goingAway()) continue;
        // An override that throws still took root motion over.
        bool overridden = true;
        InvokeGuarded(b, "OnAnimatorMove", [&] { overridden = b->SendAnimatorMove(); });
        if (overridden) handled = true;
    }
    if (!handled && applyRootMotion_) t.SetPositionAndRotation(rootPosition_, rootRotation_);
}

// Calls one kind of callback on the behaviours of a single state, in the order the controller
// lists them. The range comes from the tables made by BuildBehaviours.
void Animator::CallBehaviours(Callback which, int layer, int state, const AnimatorStateInfo& info) {
    const std::size_t slot = static_cast<std::size_t>(layerStateStart_[static_cast<std::size_t>(layer)] + state);
    const int end = behaviourStart_[slot + 1];
    const Ref<Animator> self(this);
    const unsigned bind = bindCount_;
    // The end is a copy, and self is tested before bindCount_, so nothing is read from a destroyed
    // animator. If a behaviour binds another controller, the remaining ones of the old state are
    // skipped.
    for (int i = behaviourStart_[slot]; i < end && self && bind == bindCount_; ++i) {
        StateMachineBehaviour* b = behaviours_[static_cast<std::size_t>(i)].get();
        if (b == nullptr) continue;
        switch (which) {
            case Callback::Enter:
                InvokeGuarded(this, "OnStateEnter", [&] { b->OnStateEnter(*this, info, layer); });
                break;
            case Callback::Update:
                InvokeGuarded(this, "OnStateUpdate", [&] { b->OnStateUpdate(*this, info, layer); });
                break;
            case Callback::Exit:
                InvokeGuarded(this, "OnStateExit", [&] { b->OnStateExit(*this, info, layer); });
                break;
        }
    }
}

// The three state notifications from the machine differ just in which callback they pick.
void Animator::StateEntered(int layer, int state, const AnimatorStateInfo& info) {
    CallBehaviours(Callback::Enter, layer, state, info);
}
void Animator::StateUpdated(int layer, int state, const AnimatorStateInfo& info) {
    CallBehaviours(Callback::Update, layer, state, info);
}
void Animator::StateExited(int layer, int state, const AnimatorStateInfo& info) {
    CallBehaviours(Callback::Exit, layer, state, info);
}

// Sends the event's method call to the game object and warns when nobody takes it.
void Animator::ClipEventReached(int layer, int state, const AnimationEvent& event) {
    if (goingAway()) return;  // destroyed by an earlier event or callback of this frame
    MethodId id;
    // The hash was computed at load, so no string is hashed per event; the static_assert above
    // pins the two hash functions to agree.
    id.hash = event.functionHash;
    // Saved and put back so that an event dispatched from inside a receiver does not leave the
    // outer call with the wrong currentEvent().
    const AnimationEvent* previous = currentEvent_;
    currentEvent_ = &event;
    const Ref<Animator> self(this);
    const AnimatorController* controller = controller_.get();
    const bool received = gameObject().SendMessage(id, SendMessageOptions::DontRequireReceiver);
    // Must come before the restore below, which writes to a member.
    if (!self) return;
    currentEvent_ = previous;
    // Layer, state and event indices belong to the old controller and could be out of range in the
    // new one.
    if (controller_.get() != controller) return;  // the receiver bound another controller
    const std::size_t index = static_cast<std::size_t>(event.index);
    // The cast to an unsigned type turns a negative event index into a huge one, so the size check
    // rejects it as well.
    if (!received && index < eventWarned_.size() && eventWarned_[index] == 0) {
        // Once per method name: every event calling it is marked.
        for (const auto& l : controller_->layers)
            for (const auto& st : l.states)
                for (const auto& e : st.clip.events)
                    if (e.functionHash == event.functionHash) eventWarned_[static_cast<std::size_t>(e.index)] = 1;
        const AnimatorState& s =
            controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
        Debug::LogWarning("Animator on '" + gameObject().name() + "': clip event \"" + event.functionName +
                          "\" of state \"" + s.name + "\" has no receiver");
    }
}

}  // namespace engine
