/*
 * Turns JSON text or a file into a finished AnimatorController, or into a logged error. Both entry
 * points parse under the same limits and hand the document to Read, which walks it from controller
 * to layers, states, clips and transitions. Parameters are read and indexed first because
 * conditions look them up by name while the layers are being read. Transition targets are kept as
 * names until a layer's states are complete, then become indices. Problems collect in one shared
 * JsonReader, whose state is tested before steps that depend on earlier results.
 */
#include "engine/animation/AnimatorControllerLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/animation/AnimatorHash.h"
#include "engine/platform/Log.h"
#include "engine/storage/JsonReader.h"

namespace engine {
namespace {

// Shared length limits for names: at least 1, so an empty name is refused, and at most 256.
constexpr JsonLength kName{1, 256};
constexpr float kMaxFloat = std::numeric_limits<float>::max();
// The whole finite float range; infinities fall outside it.
constexpr JsonRange<float> kAnyFloat{-kMaxFloat, kMaxFloat};
// Shorter clips are authoring mistakes; looping, they would pass thousands of loops a frame.
constexpr float kMinClipLength = 0.01f;

constexpr std::array<std::string_view, 4> kParameterTypes{"float", "int", "bool", "trigger"};
// Kept in the order of AnimatorConditionMode, since Condition indexes this table with the enum
// value to name the mode in its messages.
constexpr std::array<std::string_view, 6> kConditionModes{"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
const JsonEnumNames<AnimatorControllerParameterType> kParameterTypeNames{"a parameter type", kParameterTypes};
const JsonEnumNames<AnimatorConditionMode> kConditionModeNames{"a condition mode", kConditionModes};

// Reads a controller document with the one strict reader: the first problem sticks, and the
// reader's error names the file, the member path and the problem.
class ControllerReader {
public:
    explicit ControllerReader(JsonReader& r) : r_(r) {}

    // Fills c in dependency order: parameters, duplicate check, parameter index, then layers. On a
    // problem it returns early and leaves c partly filled; Read then discards it.
    void Controller(const Json& root, AnimatorController& c) {
        if (!r_.Object(root, {"parameters", "layers"})) return;
        r_.OptionalArray(root, "parameters", c.parameters,
                         [&](const Json& j, AnimatorControllerParameter& p) { Parameter(j, p); });
        // Compares each parameter with the ones before it, so the error points at the later of a
        // clashing pair. Distinct names with equal hashes are refused too, because lookups go by
        // hash alone and could not tell them apart.
        for (std::size_t i = 0; r_ && i < c.parameters.size(); ++i)
            for (std::size_t k = 0; k < i; ++k) {
                const AnimatorControllerParameter &p = c.parameters[i], &q = c.parameters[k];
                if (q.name != p.name && q.nameHash != p.nameHash) continue;
                // The scopes build the error path from the outside in, here parameters, the item's
                // position, then name; they must still be alive when Fail is called.
                JsonReader::Scope list(r_, "parameters");
                JsonReader::Scope item(r_, i);
                JsonReader::Scope field(r_, "name");
                r_.Fail(q.name == p.name ? "a second parameter " + JsonReader::Quote(p.name)
                                         : JsonReader::Quote(p.name) + " has the same hash as " +
                                               JsonReader::Quote(q.name) + "; rename one");
                return;
            }
        if (!r_) return;
        // Needed before the layers: Condition calls FindParameter, which searches the table built
        // here. No layers exist yet, so events are numbered by the second Finish in Read.
        c.Finish();
        int index = 0;
        r_.RequiredArray(
            root, "layers", c.layers,
            [&](const Json& j, AnimatorControllerLayer& layer) { Layer(j, index++ == 0, c, layer); }, JsonCount{1});
    }

private:
    // An integer; a whole number written with a fraction (2.0) is taken too, as controllers
    // have always allowed.
    bool WholeNumber(const Json& v, std::int32_t& out) {
        // Numbers written without a fraction take the reader's own integer path; only
        // floating-point ones need the checks below.
        if (!v.is_number_float()) return r_.ReadInt32(v, out);
        double d = 0.0;
        if (!r_.ReadDouble(v, d)) return false;
        // Checked as a double before the cast, since converting an out-of-range value to int32 is
        // undefined. 2.0 passes and becomes 2, 2.5 differs from its floor and fails, and
        // 3000000000.0 is above the int32 maximum and fails.
        if (d != std::floor(d) || d < std::numeric_limits<std::int32_t>::min() ||
            d > std::numeric_limits<std::int32_t>::max()) {
            r_.Fail("expected an integer");
            return false;
        }
        out = static_cast<std::int32_t>(d);
        return true;
    }

    void Parameter(const Json& j, AnimatorControllerParameter& p) {
        if (!r_.Object(j, {"name", "type", "default"})) return;
        r_.Required(j, "name", p.name, kName);
        p.nameHash = AnimatorNameHash(p.name);
        r_.Required(j, "type", p.type, kParameterTypeNames);
        // The type decides how the default is read, so nothing further is read once the name or
        // type has failed.
        if (!r_) return;
        // Only the default field that matches the type is written; the others keep their zero
        // values, which AnimatorParameters copies along with it.
        switch (p.type) {
            case AnimatorControllerParameterType::Float: r_.Optional(j, "default", p.defaultFloat, kAnyFloat); break;
            case AnimatorControllerParameterType::Int:
                r_.OptionalWith(j, "default", [&](const Json& v) { return WholeNumber(v, p.defaultInt); });
                break;
            case AnimatorControllerParameterType::Bool: r_.Optional(j, "default", p.defaultBool); break;
            case AnimatorControllerParameterType::Trigger:
                if (r_.OptionalMember(j, "default") != nullptr) {
                    JsonReader::Scope field(r_, "default");
                    r_.Fail("a trigger has no default");
                }
                break;
        }
    }

    void Event(const Json& j, AnimationEvent& e, float clipLength) {
        if (!r_.Object(j, {"time", "function", "string", "float", "int"})) return;
        // The upper bound is the length of the clip that holds the event, so Clip has to read the
        // length before its events.
        r_.Required(j, "time", e.time, {0.0f, clipLength});
        r_.Required(j, "function", e.functionName, kName);
        // Hashed with the 64-bit method hash, not the 32-bit hash used for parameter and state
        // names.
        e.functionHash = AnimatorMethodHash(e.functionName);
        // Counts the argument members present. Each one overwrites e.argument, so the count is
        // what reveals a second one: string together with int gives 2 and fails.
        int arguments = 0;
        if (r_.OptionalMember(j, "string") != nullptr) {
            // Unlike names, the string argument may be empty, hence the minimum of 0.
            r_.Required(j, "string", e.stringParameter, JsonLength{0, kName.max});
            e.argument = AnimationEventArgument::String;
            ++arguments;
        }
        if (r_.OptionalMember(j, "float") != nullptr) {
            r_.Required(j, "float", e.floatParameter, kAnyFloat);
            e.argument = AnimationEventArgument::Float;
            ++arguments;
        }
        if (r_.OptionalMember(j, "int") != nullptr) {
            r_.RequiredWith(j, "int", [&](const Json& v) { return WholeNumber(v, e.intParameter); });
            e.argument = AnimationEventArgument::Int;
            ++arguments;
        }
        if (r_ && arguments > 1) r_.Fail("an event takes at most one argument");
    }

    void Clip(const Json& j, AnimationClip& c) {
        if (!r_.Object(j, {"name", "length", "loop", "rootVelocity", "rootAngularSpeed", "events"})) return;
        r_.Optional(j, "name", c.name, kName);
        r_.RequiredWith(j, "length", [&](const Json& v) {
            // The range admits 0 so that the next two tests can give their own messages: 0 must be
            // greater than 0, while 0.005 must be at least 0.01 seconds.
            if (!r_.ReadInRange(v, c.length, {0.0f, 3600.0f})) return false;
            if (c.length <= 0.0f) r_.Fail("must be greater than 0");
            else if (c.length < kMinClipLength) r_.Fail("must be at least 0.01 seconds");
            return r_.ok();
        });
        r_.Optional(j, "loop", c.loop);
        // An optional array of exactly three numbers, each from -1000 to 1000. An item's scope
        // adds its position to the path, so an error tells which component is wrong.
        r_.OptionalWith(j, "rootVelocity", [&](const Json& v) {
            if (!r_.ExpectArray(v)) return false;
            if (v.size() != 3) {
                r_.Fail("expected [x, y, z]");
                return false;
            }
            for (std::size_t i = 0; i < 3 && r_; ++i) {
                JsonReader::Scope item(r_, i);
                r_.ReadInRange(v[i], c.rootVelocity[i], {-1000.0f, 1000.0f});
            }
            return r_.ok();
        });
        r_.Optional(j, "rootAngularSpeed", c.rootAngularSpeed, {-36000.0f, 36000.0f});
        r_.OptionalArray(j, "events", c.events, [&](const Json& e, AnimationEvent& event) { Event(e, event, c.length); });
        // Puts events in playback order whatever order the file has. The sort is stable, so events
        // at the same time keep their file order, and the later numbering in Finish follows the
        // sorted order.
        std::stable_sort(c.events.begin(), c.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }

    // Resolves the parameter first, because its type decides which modes are allowed and whether a
    // threshold is required or forbidden.
    void Condition(const Json& j, AnimatorCondition& c, const AnimatorController& controller) {
        if (!r_.Object(j, {"mode", "parameter", "threshold"})) return;
        r_.Required(j, "mode", c.mode, kConditionModeNames);
        std::string name;
        r_.Required(j, "parameter", name, kName);
        if (!r_) return;
        // The name becomes an index here, so evaluating a condition at run time needs no lookup.
        c.parameter = controller.FindParameter(AnimatorNameHash(name));
        if (c.parameter < 0) {
            JsonReader::Scope field(r_, "parameter");
            r_.Fail("no parameter " + JsonReader::Quote(name));
            return;
        }
        using T = AnimatorControllerParameterType;
        const T type = controller.parameters[static_cast<std::size_t>(c.parameter)].type;
        // Bools and triggers share the If and IfNot modes and carry no threshold; ints and floats
        // need one.
        const bool flag = type == T::Bool || type == T::Trigger;
        const std::string mode(kConditionModes[static_cast<std::size_t>(c.mode)]);
        const char* needs = nullptr;
        switch (c.mode) {
            case AnimatorConditionMode::If:
            case AnimatorConditionMode::IfNot:
                if (!flag) needs = " needs a bool or trigger parameter";
                break;
            case AnimatorConditionMode::Greater:
            case AnimatorConditionMode::Less:
                if (flag) needs = " needs a float or int parameter";
                break;
            case AnimatorConditionMode::Equals:
            case AnimatorConditionMode::NotEqual:
                // Equality is limited to ints: a float parameter can be tested with Greater or
                // Less but not with Equals.
                if (type != T::Int) needs = " needs an int parameter";
                break;
        }
        if (needs != nullptr) {
            JsonReader::Scope field(r_, "mode");
            r_.Fail(mode + needs);
            return;
        }
        if (flag) {
            if (r_.OptionalMember(j, "threshold") != nullptr) {
                JsonReader::Scope field(r_, "threshold");
                r_.Fail(mode + " takes no threshold");
            }
            return;
        }
        // An int parameter takes only whole thresholds, so 2.0 is accepted and 2.5 is refused. The
        // value is then stored as a float, the one threshold type that AnimatorCondition has.
        if (type == T::Int) {
            std::int32_t threshold = 0;
            if (r_.RequiredWith(j, "threshold", [&](const Json& v) { return WholeNumber(v, threshold); }))
                c.threshold = static_cast<float>(threshold);
        } else {
            r_.Required(j, "threshold", c.threshold, kAnyFloat);
        }
    }

    // Reads one transition of a state or of the any-state list. The destination goes out through
    // `to` as a name, because the target state may come later in the file and have no index yet.
    void Transition(const Json& j, bool fromAnyState, const AnimatorController& controller, AnimatorStateTransition& t,
                    std::string& to) {
        // canTransitionToSelf is listed as a member only for any-state transitions.
        const bool ok = fromAnyState ? r_.Object(j, {"to", "hasExitTime", "exitTime", "duration", "fixedDuration",
                                                     "offset", "canTransitionToSelf", "conditions"})
                                     : r_.Object(j, {"to", "hasExitTime", "exitTime", "duration", "fixedDuration",
                                                     "offset", "conditions"});
        if (!ok) return;
        r_.Required(j, "to", to, kName);
        r_.Optional(j, "hasExitTime", t.hasExitTime);
        r_.Optional(j, "exitTime", t.exitTime, {0.0f, 1000.0f});
        r_.Optional(j, "duration", t.duration, {0.0f, 3600.0f});
        r_.Optional(j, "fixedDuration", t.hasFixedDuration);
        r_.Optional(j, "offset", t.offset, {0.0f, 1.0f});
        r_.Optional(j, "canTransitionToSelf", t.canTransitionToSelf);
        r_.OptionalArray(j, "conditions", t.conditions,
                         [&](const Json& c, AnimatorCondition& condition) { Condition(c, condition, controller); });
        // The checks below compare several members, so they run only if all of them were read
        // without a problem.
        if (!r_) return;
        // Without either it would fire every frame.
        if (t.conditions.empty() && !t.hasExitTime) {
            // Any-state transitions without conditions land here when hasExitTime is false; with
            // hasExitTime true they reach the next branch and are refused there instead.
            r_.Fail("a transition needs conditions or an exit time");
        } else if (fromAnyState && t.hasExitTime) {
            JsonReader::Scope field(r_, "hasExitTime");
            r_.Fail("an any-state transition has no exit time");
        }
    }

    // The state named `name` in the layer, or a problem at the current path.
    int StateNamed(const AnimatorControllerLayer& layer, const std::string& name, bool sayLayer) {
        for (std::size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) return static_cast<int>(i);
        // Failing at the current path means the caller must have its scopes open already. The
        // returned -1 may be stored as an index, but the failed load throws the controller away.
        r_.Fail("no state " + JsonReader::Quote(name) + (sayLayer ? " in layer " + JsonReader::Quote(layer.name) : ""));
        return -1;
    }

    // Works in two passes: read all states and transitions while noting the target names, then
    // check that state names are unique and turn the targets into indices. The layer's name is
    // read first since the states' full-path hashes include it.
    void Layer(const Json& j, bool base, const AnimatorController& controller, AnimatorControllerLayer& layer) {
        if (!r_.Object(j, {"name", "weight", "defaultState", "states", "anyState"})) return;
        r_.Required(j, "name", layer.name, kName);
        // Layers above the base default to weight 0 and have no effect on the weight until the
        // file sets one; the base keeps the 1 from its declaration.
        if (!base) layer.defaultWeight = 0.0f;
        r_.Optional(j, "weight", layer.defaultWeight, {0.0f, 1.0f});
        // A base weight may be written out, but only as 1; 0.5 is an error.
        if (r_ && base && layer.defaultWeight != 1.0f) {
            JsonReader::Scope field(r_, "weight");
            r_.Fail("the base layer's weight is 1");
            return;
        }
        // Transitions name their destination; resolved once all states of the layer are read.
        std::vector<std::vector<std::string>> destinations;
        r_.RequiredArray(
            j, "states", layer.states,
            [&](const Json& s, AnimatorState& state) {
                // One list of names per state and one name per transition, in reading order, so
                // destinations[i][k] belongs to transition k of state i. The lists must grow in
                // step with the vectors they mirror.
                destinations.emplace_back();
                State(s, layer.name, controller, state, destinations.back());
            },
            JsonCount{1});
        std::vector<std::string> anyDestinations;
        r_.OptionalArray(j, "anyState", layer.anyStateTransitions, [&](const Json& t, AnimatorStateTransition& transition) {
            anyDestinations.emplace_back();
            Transition(t, true, controller, transition, anyDestinations.back());
        });
        // Resolving indexes destinations in parallel with the states, so it starts only after the
        // whole layer was read without a problem.
        if (!r_) return;
        // Transitions and the default state refer to states by name, so a name must be unique
        // within its layer. It may recur in another layer.
        for (std::size_t i = 1; i < layer.states.size(); ++i)
            for (std::size_t k = 0; k < i; ++k)
                if (layer.states[k].name == layer.states[i].name) {
                    JsonReader::Scope list(r_, "states");
                    JsonReader::Scope item(r_, i);
                    JsonReader::Scope field(r_, "name");
                    r_.Fail("a second state " + JsonReader::Quote(layer.states[i].name));
                    return;
                }
        for (std::size_t i = 0; i < layer.states.size() && r_; ++i) {
            JsonReader::Scope list(r_, "states");
            JsonReader::Scope item(r_, i);
            JsonReader::Scope field(r_, "transitions");
            auto& transitions = layer.states[i].transitions;
            for (std::size_t k = 0; k < transitions.size() && r_; ++k) {
                JsonReader::Scope at(r_, k);
                JsonReader::Scope to(r_, "to");
                // Targets are looked up in this layer alone; a transition cannot lead into another
                // layer.
                transitions[k].destinationState = StateNamed(layer, destinations[i][k], true);
            }
        }
        for (std::size_t k = 0; k < layer.anyStateTransitions.size() && r_; ++k) {
            JsonReader::Scope list(r_, "anyState");
            JsonReader::Scope at(r_, k);
            JsonReader::Scope to(r_, "to");
            layer.anyStateTransitions[k].destinationState = StateNamed(layer, anyDestinations[k], true);
        }
        std::string defaultState;
        // Without this member defaultState stays 0, the layer's first state.
        if (r_.OptionalMember(j, "defaultState") != nullptr && r_.Required(j, "defaultState", defaultState, kName)) {
            JsonReader::Scope field(r_, "defaultState");
            layer.defaultState = StateNamed(layer, defaultState, false);
        }
    }

    void State(const Json& j, const std::string& layerName, const AnimatorController& controller, AnimatorState& s,
               std::vector<std::string>& destinations) {
        if (!r_.Object(j, {"name", "speed", "clip", "behaviours", "transitions"})) return;
        r_.Required(j, "name", s.name, kName);
        s.shortNameHash = AnimatorNameHash(s.name);
        // State "Run" in layer "Base" hashes "Base.Run" here and "Run" above, which is why
        // FindState accepts either form.
        s.fullPathHash = AnimatorNameHash(layerName + "." + s.name);
        r_.Optional(j, "speed", s.speed, {0.0f, 100.0f});
        // The clip is optional; a state without one keeps the default clip, one second long, not
        // looping and with no events.
        r_.OptionalWith(j, "clip", [&](const Json& c) { Clip(c, s.clip); });
        r_.OptionalArray(j, "behaviours", s.behaviours, [&](const Json& b, std::string& name) { r_.ReadString(b, name, kName); });
        r_.OptionalArray(j, "transitions", s.transitions, [&](const Json& t, AnimatorStateTransition& transition) {
            // The name slot is added before Transition fills it, so names and transitions line up
            // by position.
            destinations.emplace_back();
            Transition(t, false, controller, transition, destinations.back());
        });
    }

    JsonReader& r_;
};

JsonLimits Limits() {
    JsonLimits limits;
    // 1 << 20 is 1048576 bytes, with nesting up to 16 levels; text and file input get the same
    // bounds.
    limits.maxBytes = AnimatorControllerLoader::kMaxBytes;
    limits.maxDepth = AnimatorControllerLoader::kMaxDepth;
    return limits;
}

// The controller read from a parsed document (or the reader's first problem, logged).
AnimatorControllerLoadResult Read(JsonReader& r, const Json& root, std::string name) {
    auto controller = std::make_shared<AnimatorController>();
    // The tree is walked only if parsing succeeded; otherwise root holds no usable document.
    if (r) ControllerReader(r).Controller(root, *controller);
    if (!r) {
        Debug::LogError(r.error());
        return AnimatorControllerLoadResult::Fail(r.error());
    }
    // The second Finish, now that the layers are there: it numbers the events, which the first
    // call could not see. It has to come before the controller is handed out as const.
    controller->Finish();
    controller->name = std::move(name);
    return AnimatorControllerLoadResult::Ok(std::move(controller));
}

}  // namespace

AnimatorControllerLoadResult AnimatorControllerLoader::FromJson(std::string_view text, std::string_view fileName) {
    JsonReader r(fileName);
    Json root;
    // No result is checked here: a parse error stays in r, and Read turns it into the failure.
    r.Parse(text, Limits(), root);
    return Read(r, root, std::string(fileName));
}

AnimatorControllerLoadResult AnimatorControllerLoader::FromFile(const std::string& path) {
    JsonReader r(path);
    Json root;
    r.Load(path, Limits(), root);
    return Read(r, root, path);
}

}  // namespace engine
