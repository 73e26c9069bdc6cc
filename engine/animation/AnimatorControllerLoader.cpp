#include "engine/animation/AnimatorControllerLoader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <sstream>

#include "engine/animation/AnimatorHash.h"
#include "engine/platform/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonText.h"

namespace engine {
namespace {

constexpr std::size_t kMaxNameLength = 256;
// Shorter clips are authoring mistakes; looping, they would pass thousands of loops a frame.
constexpr float kMinClipLength = 0.01f;

struct FieldError {
    std::string field;
    std::string problem;
};

[[noreturn]] void Fail(const std::string& field, std::string problem) { throw FieldError{field, std::move(problem)}; }

std::string At(const std::string& path, std::string_view key) {
    std::string p = path;
    if (!p.empty()) p += '.';
    p += key;
    return p;
}
std::string At(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

void CheckObject(const Json& node, const std::string& path, std::initializer_list<std::string_view> allowed) {
    if (!node.is_object()) Fail(path.empty() ? "(root)" : path, "expected an object");
    for (const auto& item : node.items()) {
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
            Fail(At(path, item.key()), "unknown field");
    }
}

const Json* Optional(const Json& node, std::string_view key) {
    auto it = node.find(key);
    return it != node.end() ? &*it : nullptr;
}

const Json& Required(const Json& node, std::string_view key, const std::string& path) {
    const Json* v = Optional(node, key);
    if (v == nullptr) Fail(At(path, key), "missing");
    return *v;
}

const Json& Array(const Json& node, const std::string& path) {
    if (!node.is_array()) Fail(path, "expected an array");
    return node;
}

float Float(const Json& v, const std::string& path, float min, float max) {
    if (!v.is_number()) Fail(path, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max) {
        std::ostringstream os;
        os << "out of range (" << min << " to " << max << ")";
        Fail(path, os.str());
    }
    return static_cast<float>(d);
}

int Int(const Json& v, const std::string& path) {
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            Fail(path, "out of range");
        return static_cast<int>(v.get<std::uint64_t>());
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!(d == std::floor(d)) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            Fail(path, "expected an integer");
        return static_cast<int>(d);
    }
    if (!v.is_number_integer()) Fail(path, "expected an integer");
    const std::int64_t i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) Fail(path, "out of range");
    return static_cast<int>(i);
}

bool Bool(const Json& v, const std::string& path) {
    if (!v.is_boolean()) Fail(path, "expected true or false");
    return v.get<bool>();
}

std::string String(const Json& v, const std::string& path) {
    if (!v.is_string()) Fail(path, "expected a string");
    std::string s = v.get<std::string>();
    if (s.empty()) Fail(path, "empty");
    if (s.size() > kMaxNameLength) Fail(path, "longer than 256 characters");
    return s;
}

AnimatorControllerParameterType ParameterType(const std::string& s, const std::string& path) {
    if (s == "float") return AnimatorControllerParameterType::Float;
    if (s == "int") return AnimatorControllerParameterType::Int;
    if (s == "bool") return AnimatorControllerParameterType::Bool;
    if (s == "trigger") return AnimatorControllerParameterType::Trigger;
    Fail(path, "unknown type \"" + s + "\" (float, int, bool or trigger)");
}

AnimatorControllerParameter ReadParameter(const Json& node, const std::string& path) {
    CheckObject(node, path, {"name", "type", "default"});
    AnimatorControllerParameter p;
    p.name = String(Required(node, "name", path), At(path, "name"));
    p.nameHash = AnimatorNameHash(p.name);
    p.type = ParameterType(String(Required(node, "type", path), At(path, "type")), At(path, "type"));
    if (const Json* d = Optional(node, "default")) {
        const std::string field = At(path, "default");
        switch (p.type) {
            case AnimatorControllerParameterType::Float:
                p.defaultFloat = Float(*d, field, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
                break;
            case AnimatorControllerParameterType::Int: p.defaultInt = Int(*d, field); break;
            case AnimatorControllerParameterType::Bool: p.defaultBool = Bool(*d, field); break;
            case AnimatorControllerParameterType::Trigger: Fail(field, "a trigger has no default");
        }
    }
    return p;
}

AnimationEvent ReadEvent(const Json& node, const std::string& path, float clipLength) {
    CheckObject(node, path, {"time", "function", "string", "float", "int"});
    AnimationEvent e;
    e.time = Float(Required(node, "time", path), At(path, "time"), 0.0f, clipLength);
    e.functionName = String(Required(node, "function", path), At(path, "function"));
    e.functionHash = AnimatorMethodHash(e.functionName);
    int arguments = 0;
    if (const Json* s = Optional(node, "string")) {
        if (!s->is_string() || s->get_ref<const std::string&>().size() > kMaxNameLength)
            Fail(At(path, "string"), "expected a string of at most 256 characters");
        e.stringParameter = s->get<std::string>();
        e.argument = AnimationEventArgument::String;
        ++arguments;
    }
    if (const Json* f = Optional(node, "float")) {
        e.floatParameter = Float(*f, At(path, "float"), -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        e.argument = AnimationEventArgument::Float;
        ++arguments;
    }
    if (const Json* i = Optional(node, "int")) {
        e.intParameter = Int(*i, At(path, "int"));
        e.argument = AnimationEventArgument::Int;
        ++arguments;
    }
    if (arguments > 1) Fail(path, "an event takes at most one argument");
    return e;
}

AnimationClip ReadClip(const Json& node, const std::string& path) {
    CheckObject(node, path, {"name", "length", "loop", "rootVelocity", "rootAngularSpeed", "events"});
    AnimationClip c;
    if (const Json* n = Optional(node, "name")) c.name = String(*n, At(path, "name"));
    c.length = Float(Required(node, "length", path), At(path, "length"), 0.0f, 3600.0f);
    if (c.length <= 0.0f) Fail(At(path, "length"), "must be greater than 0");
    if (c.length < kMinClipLength) Fail(At(path, "length"), "must be at least 0.01 seconds");
    if (const Json* l = Optional(node, "loop")) c.loop = Bool(*l, At(path, "loop"));
    if (const Json* v = Optional(node, "rootVelocity")) {
        const std::string field = At(path, "rootVelocity");
        if (!v->is_array() || v->size() != 3) Fail(field, "expected [x, y, z]");
        for (std::size_t i = 0; i < 3; ++i) c.rootVelocity[i] = Float((*v)[i], At(field, i), -1000.0f, 1000.0f);
    }
    if (const Json* a = Optional(node, "rootAngularSpeed"))
        c.rootAngularSpeed = Float(*a, At(path, "rootAngularSpeed"), -36000.0f, 36000.0f);
    if (const Json* events = Optional(node, "events")) {
        const std::string field = At(path, "events");
        Array(*events, field);
        for (std::size_t i = 0; i < events->size(); ++i) c.events.push_back(ReadEvent((*events)[i], At(field, i), c.length));
        std::stable_sort(c.events.begin(), c.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return c;
}

// Transitions name their destination; resolved once all states of the layer are read.
struct PendingTransition {
    const Json* node;
    std::string path;
    AnimatorStateTransition* transition;
};

AnimatorCondition ReadCondition(const Json& node, const std::string& path, const AnimatorController& controller) {
    CheckObject(node, path, {"mode", "parameter", "threshold"});
    AnimatorCondition c;
    const std::string modeField = At(path, "mode");
    const std::string mode = String(Required(node, "mode", path), modeField);
    if (mode == "If") c.mode = AnimatorConditionMode::If;
    else if (mode == "IfNot") c.mode = AnimatorConditionMode::IfNot;
    else if (mode == "Greater") c.mode = AnimatorConditionMode::Greater;
    else if (mode == "Less") c.mode = AnimatorConditionMode::Less;
    else if (mode == "Equals") c.mode = AnimatorConditionMode::Equals;
    else if (mode == "NotEqual") c.mode = AnimatorConditionMode::NotEqual;
    else Fail(modeField, "unknown mode \"" + mode + "\" (If, IfNot, Greater, Less, Equals, NotEqual)");

    const std::string paramField = At(path, "parameter");
    const std::string name = String(Required(node, "parameter", path), paramField);
    c.parameter = controller.FindParameter(AnimatorNameHash(name));
    if (c.parameter < 0) Fail(paramField, "no parameter \"" + name + "\"");
    const auto type = controller.parameters[static_cast<std::size_t>(c.parameter)].type;
    using T = AnimatorControllerParameterType;
    const bool flag = type == T::Bool || type == T::Trigger;
    switch (c.mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            if (!flag) Fail(modeField, mode + " needs a bool or trigger parameter");
            break;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            if (flag) Fail(modeField, mode + " needs a float or int parameter");
            break;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            if (type != T::Int) Fail(modeField, mode + " needs an int parameter");
            break;
    }
    if (!flag) {
        const std::string thresholdField = At(path, "threshold");
        const Json& t = Required(node, "threshold", path);
        c.threshold = type == T::Int ? static_cast<float>(Int(t, thresholdField))
                                     : Float(t, thresholdField, -std::numeric_limits<float>::max(),
                                             std::numeric_limits<float>::max());
    } else if (Optional(node, "threshold") != nullptr) {
        Fail(At(path, "threshold"), mode + " takes no threshold");
    }
    return c;
}

void ReadTransition(const Json& node, const std::string& path, bool fromAnyState, const AnimatorController& controller,
                    AnimatorStateTransition& t) {
    if (fromAnyState)
        CheckObject(node, path, {"to", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset",
                                 "canTransitionToSelf", "conditions"});
    else
        CheckObject(node, path, {"to", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset", "conditions"});
    if (const Json* v = Optional(node, "hasExitTime")) t.hasExitTime = Bool(*v, At(path, "hasExitTime"));
    if (const Json* v = Optional(node, "exitTime")) t.exitTime = Float(*v, At(path, "exitTime"), 0.0f, 1000.0f);
    if (const Json* v = Optional(node, "duration")) t.duration = Float(*v, At(path, "duration"), 0.0f, 3600.0f);
    if (const Json* v = Optional(node, "fixedDuration")) t.hasFixedDuration = Bool(*v, At(path, "fixedDuration"));
    if (const Json* v = Optional(node, "offset")) t.offset = Float(*v, At(path, "offset"), 0.0f, 1.0f);
    if (const Json* v = Optional(node, "canTransitionToSelf"))
        t.canTransitionToSelf = Bool(*v, At(path, "canTransitionToSelf"));
    if (const Json* conditions = Optional(node, "conditions")) {
        const std::string field = At(path, "conditions");
        Array(*conditions, field);
        for (std::size_t i = 0; i < conditions->size(); ++i)
            t.conditions.push_back(ReadCondition((*conditions)[i], At(field, i), controller));
    }
    // Without either it would fire every frame.
    if (t.conditions.empty() && !t.hasExitTime) Fail(path, "a transition needs conditions or an exit time");
    if (fromAnyState && t.hasExitTime) Fail(At(path, "hasExitTime"), "an any-state transition has no exit time");
}

void ResolveDestination(const PendingTransition& p, const AnimatorControllerLayer& layer) {
    const std::string field = At(p.path, "to");
    const std::string name = String(Required(*p.node, "to", p.path), field);
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == name) {
            p.transition->destinationState = static_cast<int>(i);
            return;
        }
    }
    Fail(field, "no state \"" + name + "\" in layer \"" + layer.name + "\"");
}

AnimatorControllerLayer ReadLayer(const Json& node, const std::string& path, bool baseLayer,
                                  const AnimatorController& controller) {
    CheckObject(node, path, {"name", "weight", "defaultState", "states", "anyState"});
    AnimatorControllerLayer layer;
    layer.name = String(Required(node, "name", path), At(path, "name"));
    if (const Json* w = Optional(node, "weight")) {
        layer.defaultWeight = Float(*w, At(path, "weight"), 0.0f, 1.0f);
        if (baseLayer && layer.defaultWeight != 1.0f) Fail(At(path, "weight"), "the base layer's weight is 1");
    } else if (!baseLayer) {
        layer.defaultWeight = 0.0f;
    }

    const std::string statesField = At(path, "states");
    const Json& states = Array(Required(node, "states", path), statesField);
    if (states.empty()) Fail(statesField, "a layer needs at least one state");
    layer.states.resize(states.size());
    std::vector<PendingTransition> pending;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string sp = At(statesField, i);
        const Json& sn = states[i];
        CheckObject(sn, sp, {"name", "speed", "clip", "behaviours", "transitions"});
        AnimatorState& s = layer.states[i];
        s.name = String(Required(sn, "name", sp), At(sp, "name"));
        for (std::size_t j = 0; j < i; ++j)
            if (layer.states[j].name == s.name) Fail(At(sp, "name"), "a second state \"" + s.name + "\"");
        s.shortNameHash = AnimatorNameHash(s.name);
        s.fullPathHash = AnimatorNameHash(layer.name + "." + s.name);
        if (const Json* v = Optional(sn, "speed")) s.speed = Float(*v, At(sp, "speed"), 0.0f, 100.0f);
        if (const Json* c = Optional(sn, "clip")) s.clip = ReadClip(*c, At(sp, "clip"));
        if (const Json* b = Optional(sn, "behaviours")) {
            const std::string field = At(sp, "behaviours");
            Array(*b, field);
            for (std::size_t j = 0; j < b->size(); ++j) s.behaviours.push_back(String((*b)[j], At(field, j)));
        }
        if (const Json* ts = Optional(sn, "transitions")) {
            const std::string field = At(sp, "transitions");
            Array(*ts, field);
            s.transitions.resize(ts->size());
            for (std::size_t j = 0; j < ts->size(); ++j) {
                ReadTransition((*ts)[j], At(field, j), false, controller, s.transitions[j]);
                pending.push_back({&(*ts)[j], At(field, j), &s.transitions[j]});
            }
        }
    }
    if (const Json* any = Optional(node, "anyState")) {
        const std::string field = At(path, "anyState");
        Array(*any, field);
        layer.anyStateTransitions.resize(any->size());
        for (std::size_t j = 0; j < any->size(); ++j) {
            ReadTransition((*any)[j], At(field, j), true, controller, layer.anyStateTransitions[j]);
            pending.push_back({&(*any)[j], At(field, j), &layer.anyStateTransitions[j]});
        }
    }
    for (const PendingTransition& p : pending) ResolveDestination(p, layer);

    if (const Json* d = Optional(node, "defaultState")) {
        const std::string field = At(path, "defaultState");
        const std::string name = String(*d, field);
        auto it = std::find_if(layer.states.begin(), layer.states.end(),
                               [&](const AnimatorState& s) { return s.name == name; });
        if (it == layer.states.end()) Fail(field, "no state \"" + name + "\"");
        layer.defaultState = static_cast<int>(it - layer.states.begin());
    }
    return layer;
}

std::shared_ptr<AnimatorController> Read(const Json& root) {
    CheckObject(root, "", {"parameters", "layers"});
    auto controller = std::make_shared<AnimatorController>();
    if (const Json* params = Optional(root, "parameters")) {
        Array(*params, "parameters");
        for (std::size_t i = 0; i < params->size(); ++i) {
            const std::string path = At("parameters", i);
            AnimatorControllerParameter p = ReadParameter((*params)[i], path);
            for (const auto& q : controller->parameters) {
                if (q.name == p.name) Fail(At(path, "name"), "a second parameter \"" + p.name + "\"");
                if (q.nameHash == p.nameHash)
                    Fail(At(path, "name"), "\"" + p.name + "\" has the same hash as \"" + q.name + "\"; rename one");
            }
            controller->parameters.push_back(std::move(p));
        }
    }
    controller->Finish();
    const Json& layers = Array(Required(root, "layers", ""), "layers");
    if (layers.empty()) Fail("layers", "a controller needs at least one layer");
    for (std::size_t i = 0; i < layers.size(); ++i)
        controller->layers.push_back(ReadLayer(layers[i], At("layers", i), i == 0, *controller));
    controller->Finish();
    return controller;
}

AnimatorControllerLoadResult Failed(std::string message) {
    Debug::LogError(message);
    return AnimatorControllerLoadResult::Fail(std::move(message));
}

}  // namespace

AnimatorControllerLoadResult AnimatorControllerLoader::FromJson(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    JsonLimits limits;
    limits.maxBytes = kMaxBytes;
    limits.maxDepth = kMaxDepth;
    Result<Json> parsed = JsonText::Parse(text, limits);
    if (!parsed) return Failed(file + ": not valid JSON: " + parsed.error());
    const Json& root = parsed.value();
    try {
        std::shared_ptr<AnimatorController> controller = Read(root);
        controller->name = file;
        return AnimatorControllerLoadResult::Ok(std::move(controller));
    } catch (const FieldError& e) {
        return Failed(file + ": " + e.field + ": " + e.problem);
    }
}

AnimatorControllerLoadResult AnimatorControllerLoader::FromFile(const std::string& path) {
    Result<std::string> read = Files::ReadAllText(path, kMaxBytes);
    if (!read) return Failed(path + ": cannot be read: " + read.error());
    return FromJson(read.value(), path);
}

}  // namespace engine
