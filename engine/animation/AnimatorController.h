#pragma once
// An animator controller asset: parameters, layers, states with their clips and
// events, transitions. Immutable once loaded and shared by every Animator that
// uses it; the per-animator playback lives in AnimatorStateMachine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimationEventArgument { None, String, Float, Int };

// A method called by name on the animator's object when playback passes `time`.
struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip, 0..length
    std::string functionName;
    std::uint64_t functionHash = 0;  // MethodId hash of functionName
    AnimationEventArgument argument = AnimationEventArgument::None;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    int index = 0;  // number among all events of the controller
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds, at least 0.01 from a file
    bool loop = false;
    // Root motion: the clip's root velocity (units per second) and turn rate
    // (degrees per second about the object's up axis), in the object's space.
    float rootVelocity[3] = {0.0f, 0.0f, 0.0f};
    float rootAngularSpeed = 0.0f;
    std::vector<AnimationEvent> events;  // sorted by time
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = 0;  // index into the controller's parameters
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    int destinationState = 0;  // index in the layer's states
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source
    bool hasFixedDuration = true;
    float duration = 0.0f;  // seconds, or fraction of the source's length
    float offset = 0.0f;    // normalised start time of the destination
    bool canTransitionToSelf = false;  // any-state transitions only
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    int shortNameHash = 0;
    int fullPathHash = 0;  // hash of "Layer.State"
    float speed = 1.0f;
    AnimationClip clip;
    std::vector<AnimatorStateTransition> transitions;  // checked in order
    std::vector<std::string> behaviours;  // StateMachineBehaviour type names
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;  // the base layer's is always 1
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;  // checked before the state's own
};

class AnimatorController {
public:
    std::string name;    // the file it came from, for messages
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    // Index of the parameter with this name hash, or -1.
    int FindParameter(int nameHash) const;
    // Index of the state with this short or full-path hash in the layer, or -1.
    int FindState(int layer, int nameHash) const;
    // Total count of behaviours over all states (for flat per-animator storage).
    int behaviourCount() const;
    int eventCount() const { return eventCount_; }

    // Builds the lookup table and numbers the events; called by the loader.
    void Finish();

private:
    struct HashIndex {
        int hash;
        int index;
    };
    std::vector<HashIndex> parameterIndex_;  // sorted by hash
    int eventCount_ = 0;
};

using AnimatorControllerAsset = std::shared_ptr<const AnimatorController>;

}  // namespace engine
