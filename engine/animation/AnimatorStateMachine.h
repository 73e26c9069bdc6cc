#pragma once
// The playback of one animator: per layer the current state, its time, a
// transition in progress, and the root motion of the frame. Plain class; the
// Animator component drives it and turns its notifications into behaviour
// callbacks and clip-event calls.
//
// One Update, per layer in index order:
//  1. A state waiting to be entered (after binding or Rebind) is entered; a
//     Play/CrossFade request made since the last update is applied.
//  2. The playing state(s) advance by dt x state speed; the clip events they
//     pass fire (ClipEventCrossing.h). Only while the layer's weight is above
//     0 (the base layer always). The source of a transition keeps firing its
//     events until the transition ends, never after.
//  3. A transition whose time is up ends: the source is exited.
//  4. With no transition in progress, the any-state transitions and then the
//     current state's transitions are checked in order; the first whose
//     conditions hold (and whose exit time this frame passed) starts: its
//     triggers are used up and the destination is entered. A transition in
//     progress is not interrupted. At most one transition starts per layer
//     per frame.
//  5. States that were playing before this frame and still are get an update
//     notification.
// Notifications may call back into the machine (set parameters, Play,
// Rebind): a rebind or new controller ends the update at once.
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorParameters.h"
#include "engine/animation/AnimatorStateInfo.h"

namespace engine {

class AnimatorStateListener {
public:
    virtual void StateEntered(int layer, int state, const AnimatorStateInfo& info) = 0;
    virtual void StateUpdated(int layer, int state, const AnimatorStateInfo& info) = 0;
    virtual void StateExited(int layer, int state, const AnimatorStateInfo& info) = 0;
    virtual void ClipEventReached(int layer, int state, const AnimationEvent& event) = 0;

protected:
    ~AnimatorStateListener() = default;
};

// Root motion of one frame, in the animated object's own space.
struct AnimatorRootMotion {
    float delta[3] = {0.0f, 0.0f, 0.0f};
    float yawDegrees = 0.0f;  // about the object's up axis
};

class AnimatorStateMachine {
public:
    // Allocates the per-layer storage; every layer waits to enter its default state.
    void Bind(AnimatorControllerAsset controller);
    // Back to the default states and the parameters' and layers' defaults.
    // States are not sent an exit notification.
    void Rebind();

    const AnimatorController* controller() const { return controller_.get(); }
    AnimatorParameters& parameters() { return parameters_; }
    const AnimatorParameters& parameters() const { return parameters_; }

    void Update(float dt, AnimatorStateListener& listener);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);  // clamped to 0..1

    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    AnimatorStateInfo GetNextStateInfo(int layer) const;  // zeroed when not in a transition
    bool IsInTransition(int layer) const;
    int currentState(int layer) const;

    // Applied at the next update. transitionSeconds 0: a cut.
    void RequestState(int layer, int state, float normalizedTime, float transitionSeconds);

    // Root motion of the last update (base layer).
    const AnimatorRootMotion& rootMotion() const { return rootMotion_; }

private:
    struct Layer {
        int state = 0;
        double time = 0.0;  // seconds into the state's clip, unwrapped
        bool pendingEnter = true;
        bool includeStart = true;  // the next advance starts the state
        bool transitioning = false;
        int next = 0;
        double nextTime = 0.0;
        bool nextIncludeStart = true;
        bool stateFresh = true;  // entered this frame: no update notification yet
        bool nextFresh = true;
        double elapsed = 0.0;
        double duration = 0.0;
        float weight = 0.0f;
        int requestState = -1;
        float requestTime = 0.0f;
        float requestSeconds = 0.0f;
    };

    // Each returns false when a notification rebound the machine.
    bool UpdateLayer(int index, float dt, AnimatorStateListener& listener);
    bool ApplyRequest(int index, Layer& layer, AnimatorStateListener& listener);
    bool FireEvents(int index, int state, double t0, double t1, bool includeStart, AnimatorStateListener& listener);
    bool Notify(void (AnimatorStateListener::*what)(int, int, const AnimatorStateInfo&), AnimatorStateListener& listener,
                int layer, int state, double time);
    const AnimatorStateTransition* FindTransition(int index, const Layer& layer, double n0, double n1) const;
    bool StartTransition(int index, Layer& layer, const AnimatorStateTransition& t, AnimatorStateListener& listener);
    const AnimatorState& StateOf(int layer, int state) const;
    AnimatorStateInfo InfoOf(int layer, int state, double time) const;

    AnimatorControllerAsset controller_;
    AnimatorParameters parameters_;
    std::vector<Layer> layers_;
    AnimatorRootMotion rootMotion_;
    unsigned generation_ = 0;  // changes on Bind and Rebind
};

}  // namespace engine
