/*
 * Advances each layer's current state and the destination of a running transition, and reports
 * what happens to a listener. Update walks the layers; UpdateLayer applies a waiting request,
 * moves time, fires events, then finishes or starts a transition. Listener calls may re-enter the
 * machine, so Notify and FireEvents compare generation_ before and after them and return false
 * once Bind or Rebind has run. That false must go straight up to Update, because a Layer reference
 * held across the call may then point at freed or reset storage.
 */
#include "engine/animation/AnimatorStateMachine.h"

#include <cmath>

#include "engine/animation/ClipEventCrossing.h"

namespace engine {

// The order matters: Rebind indexes controller_->layers by the size of layers_, so the two must
// already match. A null controller leaves no layers, and the range checks in the public methods
// then keep them from reading controller_.
void AnimatorStateMachine::Bind(AnimatorControllerAsset controller) {
    controller_ = std::move(controller);
    parameters_.Bind(controller_.get());
    layers_.assign(controller_ != nullptr ? controller_->layers.size() : 0, Layer{});
    Rebind();
}

void AnimatorStateMachine::Rebind() {
    ++generation_;
    parameters_.ResetToDefaults();
    rootMotion_ = {};
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorControllerLayer& def = controller_->layers[i];
        Layer& layer = layers_[i];
        layer = Layer{};
        layer.state = def.defaultState;
        layer.weight = i == 0 ? 1.0f : def.defaultWeight;
    }
}

const AnimatorState& AnimatorStateMachine::StateOf(int layer, int state) const {
    return controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
}

float AnimatorStateMachine::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void AnimatorStateMachine::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) return;
    // NaN fails both comparisons of the clamp below and would be stored as it is.
    if (std::isnan(weight)) weight = 0.0f;
    layers_[static_cast<std::size_t>(layer)].weight = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
}

// Time is unwrapped, so 3 s into a 2 s clip gives a normalizedTime of 1.5. The clip length is the
// divisor and must not be zero.
AnimatorStateInfo AnimatorStateMachine::InfoOf(int layer, int state, double time) const {
    const AnimatorState& s = StateOf(layer, state);
    AnimatorStateInfo info;
    info.shortNameHash = s.shortNameHash;
    info.fullPathHash = s.fullPathHash;
    info.length = s.clip.length;
    info.normalizedTime = static_cast<float>(time / s.clip.length);
    info.speed = s.speed;
    info.loop = s.clip.loop;
    return info;
}

AnimatorStateInfo AnimatorStateMachine::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    return InfoOf(layer, l.state, l.time);
}

AnimatorStateInfo AnimatorStateMachine::GetNextStateInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    return InfoOf(layer, l.next, l.nextTime);
}

bool AnimatorStateMachine::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].transitioning;
}

int AnimatorStateMachine::currentState(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<std::size_t>(layer)].state : -1;
}

// Each layer has one request slot, so a later call replaces an earlier one still waiting. The
// state index is checked here because ApplyRequest and UpdateLayer use it unchecked; it can't go
// stale, as Rebind empties the slot.
void AnimatorStateMachine::RequestState(int layer, int state, float normalizedTime, float transitionSeconds) {
    if (layer < 0 || layer >= layerCount()) return;
    if (state < 0 || state >= static_cast<int>(controller_->layers[static_cast<std::size_t>(layer)].states.size())) return;
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    l.requestState = state;
    l.requestTime = std::isfinite(normalizedTime) && normalizedTime > 0.0f ? normalizedTime : 0.0f;
    l.requestSeconds = std::isfinite(transitionSeconds) && transitionSeconds > 0.0f ? transitionSeconds : 0.0f;
}

bool AnimatorStateMachine::Notify(void (AnimatorStateListener::*what)(int, int, const AnimatorStateInfo&),
                                  AnimatorStateListener& listener, int layer, int state, double time) {
    const unsigned generation = generation_;
    (listener.*what)(layer, state, InfoOf(layer, state, time));
    return generation == generation_;
}

bool AnimatorStateMachine::FireEvents(int index, int state, double t0, double t1, bool includeStart,
                                      AnimatorStateListener& listener) {
    // Returns true since a muted layer is no reason to stop the update.
    if (index != 0 && layers_[static_cast<std::size_t>(index)].weight <= 0.0f) return true;
    const unsigned generation = generation_;
    return ForEachCrossedEvent(StateOf(index, state).clip, t0, t1, includeStart, [&](const AnimationEvent& e) {
        listener.ClipEventReached(index, state, e);
        return generation == generation_;
    });
}

void AnimatorStateMachine::Update(float dt, AnimatorStateListener& listener) {
    rootMotion_ = {};
    if (controller_ == nullptr) return;
    // Written this way round so that NaN also becomes 0. A step of 0 still applies requests and
    // can start transitions.
    if (!(dt > 0.0f)) dt = 0.0f;
    // Keeps the controller alive if a notification binds another one.
    const AnimatorControllerAsset keep = controller_;
    for (int i = 0; i < layerCount(); ++i)
        if (!UpdateLayer(i, dt, listener)) return;
}

bool AnimatorStateMachine::ApplyRequest(int index, Layer& layer, AnimatorStateListener& listener) {
    // The request is copied and its slot emptied before the first notification, so a request made
    // by a listener during this method survives and waits for the next update.
    const int target = layer.requestState;
    const float at = layer.requestTime;
    const float seconds = layer.requestSeconds;
    layer.requestState = -1;
    const double targetTime = static_cast<double>(at) * StateOf(index, target).clip.length;
    if (seconds > 0.0f) {
        // A cross-fade from what shows now: the destination of a transition in
        // progress is dropped, the current state becomes the source.
        if (layer.transitioning) {
            layer.transitioning = false;
            if (!Notify(&AnimatorStateListener::StateExited, listener, index, layer.next, layer.nextTime)) return false;
        }
        layer.transitioning = true;
        layer.next = target;
        layer.nextTime = targetTime;
        layer.nextIncludeStart = true;
        layer.nextFresh = true;
        layer.elapsed = 0.0;
        layer.duration = seconds;
        return Notify(&AnimatorStateListener::StateEntered, listener, index, target, targetTime);
    }
    if (layer.transitioning) {
        layer.transitioning = false;
        if (!Notify(&AnimatorStateListener::StateExited, listener, index, layer.next, layer.nextTime)) return false;
    }
    // Sent while the layer still holds the old state, so a listener that queries it sees the state
    // being left.
    if (!Notify(&AnimatorStateListener::StateExited, listener, index, layer.state, layer.time)) return false;
    layer.state = target;
    layer.time = targetTime;
    layer.includeStart = true;
    layer.stateFresh = true;
    return Notify(&AnimatorStateListener::StateEntered, listener, index, target, targetTime);
}

// Any-state transitions are tried before the state's own, and their exit time is not looked at. n0
// and n1 are the start and end of this frame's stretch, counted in clip passes.
const AnimatorStateTransition* AnimatorStateMachine::FindTransition(int index, const Layer& layer, double n0,
                                                                    double n1) const {
    const AnimatorControllerLayer& def = controller_->layers[static_cast<std::size_t>(index)];
    for (const AnimatorStateTransition& t : def.anyStateTransitions) {
        if (t.destinationState == layer.state && !t.canTransitionToSelf) continue;
        if (parameters_.HoldsAll(t)) return &t;
    }
    const AnimatorState& state = StateOf(index, layer.state);
    for (const AnimatorStateTransition& t : state.transitions) {
        if (t.hasExitTime) {
            // For a looping clip, k is the first loop whose exit point lies after n0. With
            // exitTime 0.75, n0 1.7 and n1 1.8, k is floor(0.95) + 1 = 1, and 1.75 lies in the
            // stretch. Next frame n0 is 1.8 and k is 2, so 2.75 must be reached.
            bool reached;
            if (state.clip.loop && t.exitTime < 1.0f) {
                // Once per loop, in the frame that passes that point.
                double k = std::floor(n0 - t.exitTime) + 1.0;
                if (k < 0.0) k = 0.0;
                reached = k + t.exitTime <= n1 && k + t.exitTime > n0;
            } else {
                // Stays true from that point on, so conditions that come to hold later can still
                // start the transition.
                reached = n1 >= t.exitTime;
            }
            if (!reached) continue;
        }
        if (parameters_.HoldsAll(t)) return &t;
    }
    return nullptr;
}

bool AnimatorStateMachine::StartTransition(int index, Layer& layer, const AnimatorStateTransition& t,
                                           AnimatorStateListener& listener) {
    // Done before the notifications, so a trigger that a listener sets in them is kept for a later
    // check.
    parameters_.ConsumeTriggers(t);
    const AnimatorState& source = StateOf(index, layer.state);
    const double startTime = static_cast<double>(t.offset) * StateOf(index, t.destinationState).clip.length;
    // Without a fixed duration the value is a fraction of the source clip: 0.25 of a 2 s clip
    // fades for 0.5 s.
    const double duration =
        t.hasFixedDuration ? t.duration : static_cast<double>(t.duration) * source.clip.length;
    if (duration <= 0.0) {
        if (!Notify(&AnimatorStateListener::StateExited, listener, index, layer.state, layer.time)) return false;
        layer.state = t.destinationState;
        layer.time = startTime;
        layer.includeStart = true;
        layer.stateFresh = true;
        return Notify(&AnimatorStateListener::StateEntered, listener, index, layer.state, layer.time);
    }
    layer.transitioning = true;
    layer.next = t.destinationState;
    layer.nextTime = startTime;
    layer.nextIncludeStart = true;
    layer.nextFresh = true;
    layer.elapsed = 0.0;
    layer.duration = duration;
    return Notify(&AnimatorStateListener::StateEntered, listener, index, layer.next, layer.nextTime);
}

bool AnimatorStateMachine::UpdateLayer(int index, float dt, AnimatorStateListener& listener) {
    Layer& layer = layers_[static_cast<std::size_t>(index)];
    // 1. Entering.
    if (layer.pendingEnter) {
        layer.pendingEnter = false;
        // Only a cut replaces the default state. A cross-fade needs a source, so the default state
        // is entered first and ApplyRequest below starts the fade. A request that a listener makes
        // during that entry is also applied there, in this same update.
        if (layer.requestState >= 0 && layer.requestSeconds <= 0.0f) {
            // Played before its first update: start there, not in the default state.
            layer.state = layer.requestState;
            layer.time = static_cast<double>(layer.requestTime) * StateOf(index, layer.state).clip.length;
            layer.requestState = -1;
        }
        layer.stateFresh = true;
        if (!Notify(&AnimatorStateListener::StateEntered, listener, index, layer.state, layer.time)) return false;
    }
    if (layer.requestState >= 0 && !ApplyRequest(index, layer, listener)) return false;

    // 2. Advancing.
    const AnimatorState& current = StateOf(index, layer.state);
    const double t0 = layer.time;
    layer.time += static_cast<double>(dt) * current.speed;
    const bool startCurrent = layer.includeStart;
    // Spent even when the layer's weight mutes the events, so raising the weight later doesn't
    // fire an event at the start point.
    layer.includeStart = false;
    double sourceAdvance = ClipAdvance(current.clip, t0, layer.time);
    double n0 = t0 / current.clip.length;
    double n1 = layer.time / current.clip.length;
    // Only the base layer produces root motion. During a transition the blend below overwrites
    // this result.
    if (index == 0) {
        for (int a = 0; a < 3; ++a) rootMotion_.delta[a] = static_cast<float>(current.clip.rootVelocity[a] * sourceAdvance);
        rootMotion_.yawDegrees = static_cast<float>(current.clip.rootAngularSpeed * sourceAdvance);
    }
    if (!FireEvents(index, layer.state, t0, layer.time, startCurrent, listener)) return false;

    if (layer.transitioning) {
        const AnimatorState& next = StateOf(index, layer.next);
        const double nt0 = layer.nextTime;
        layer.nextTime += static_cast<double>(dt) * next.speed;
        const bool startNext = layer.nextIncludeStart;
        layer.nextIncludeStart = false;
        layer.elapsed += dt;
        // elapsed already includes this frame: 0.1 s into a 0.4 s transition gives w = 0.25, so
        // 75% of the source's motion and 25% of the destination's.
        if (index == 0) {
            // Blend of the two clips' root motion by the transition's progress.
            const double w = layer.elapsed >= layer.duration ? 1.0 : layer.elapsed / layer.duration;
            const double nextAdvance = ClipAdvance(next.clip, nt0, layer.nextTime);
            for (int a = 0; a < 3; ++a)
                rootMotion_.delta[a] = static_cast<float>(current.clip.rootVelocity[a] * sourceAdvance * (1.0 - w) +
                                                          next.clip.rootVelocity[a] * nextAdvance * w);
            rootMotion_.yawDegrees = static_cast<float>(current.clip.rootAngularSpeed * sourceAdvance * (1.0 - w) +
                                                        next.clip.rootAngularSpeed * nextAdvance * w);
        }
        if (!FireEvents(index, layer.next, nt0, layer.nextTime, startNext, listener)) return false;

        // 3. A finished transition leaves its source.
        if (layer.elapsed >= layer.duration) {
            // Copied because the layer takes over the destination before the exit is sent; a
            // listener that queries it sees the new state.
            const int source = layer.state;
            const double sourceTime = layer.time;
            layer.transitioning = false;
            layer.state = layer.next;
            layer.time = layer.nextTime;
            // A cross-fade applied and finished within this one update carries its fresh mark
            // over, so the state gets no update notification in the frame it was entered.
            layer.stateFresh = layer.nextFresh;
            // FindTransition now looks at the destination's transitions, so exit times must be
            // measured on that clip's own stretch of this frame.
            n0 = nt0 / next.clip.length;
            n1 = layer.nextTime / next.clip.length;
            if (!Notify(&AnimatorStateListener::StateExited, listener, index, source, sourceTime)) return false;
        }
    }

    // 4. Starting a transition.
    if (!layer.transitioning) {
        if (const AnimatorStateTransition* t = FindTransition(index, layer, n0, n1))
            if (!StartTransition(index, layer, *t, listener)) return false;
    }

    // 5. Updates for states that were already playing.
    if (!layer.stateFresh && !Notify(&AnimatorStateListener::StateUpdated, listener, index, layer.state, layer.time)) return false;
    if (layer.transitioning && !layer.nextFresh &&
        !Notify(&AnimatorStateListener::StateUpdated, listener, index, layer.next, layer.nextTime))
        return false;
    // Cleared last, so states entered in this update get StateUpdated from the next one on.
    layer.stateFresh = false;
    layer.nextFresh = false;
    return true;
}

}  // namespace engine
