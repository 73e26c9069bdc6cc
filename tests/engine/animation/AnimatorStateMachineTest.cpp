// The state machine on its own: transitions, triggers, exit times, clip events
// and root motion, stepped frame by frame with a recording listener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/animation/AnimatorHash.h"
#include "engine/animation/AnimatorStateMachine.h"
#include "engine/animation/ClipEventCrossing.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 64.0f;

// Turns the callbacks into text tagged with the frame number, so that a test can compare the whole
// order of entries, exits and events at once. Per-frame updates go into a list of their own, since
// they would otherwise swamp the log.
struct Recorder final : AnimatorStateListener {
    // Not owned. It has to be set before the first callback that needs a state's name, because
    // Name follows it unchecked.
    const AnimatorController* controller = nullptr;
    std::vector<std::string> log;
    int frame = 0;

    std::string Name(int layer, int state) const {
        return controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].name;
    }
    void StateEntered(int layer, int state, const AnimatorStateInfo&) override { log.push_back(Tag("enter", layer, state)); }
    void StateUpdated(int layer, int state, const AnimatorStateInfo&) override { updates.push_back(Tag("update", layer, state)); }
    void StateExited(int layer, int state, const AnimatorStateInfo&) override { log.push_back(Tag("exit", layer, state)); }
    void ClipEventReached(int, int, const AnimationEvent& e) override {
        log.push_back(std::to_string(frame) + " " + e.functionName);
    }
    std::string Tag(const char* what, int layer, int state) const {
        return std::to_string(frame) + " " + what + " " + std::to_string(layer) + ":" + Name(layer, state);
    }
    std::vector<std::string> updates;
};

// Uses EXPECT because gtest's ASSERT macros return without a value and so cannot be used in a
// function that returns one.
AnimatorControllerAsset Load(const char* json) {
    auto result = AnimatorControllerLoader::FromJson(json, "test.controller.json");
    EXPECT_TRUE(result) << result.error();
    return result.value();
}

// Binds a state machine to a controller given as JSON and steps it with its own recorder.
struct Machine {
    explicit Machine(const char* json) {
        // Bind has to come first, since the recorder takes its controller pointer from the bound
        // machine.
        sm.Bind(Load(json));
        rec.controller = sm.controller();
    }
    void Step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the update, so that callbacks of the first step are tagged 1.
            ++rec.frame;
            sm.Update(dt, rec);
        }
    }
    // Triggers are set and read through the bool accessors; the machine clears one when a
    // transition uses it.
    void Trigger(const char* name) { sm.parameters().SetBool(sm.parameters().IndexOf(AnimatorNameHash(name)), true); }
    bool TriggerSet(const char* name) const {
        return sm.parameters().GetBool(sm.parameters().IndexOf(AnimatorNameHash(name)));
    }
    std::string State(int layer = 0) const { return rec.Name(layer, sm.currentState(layer)); }
    AnimatorStateMachine sm;
    Recorder rec;
};

// Idle leaves only on the trigger, and Shoot leaves only at the end of its 16 frames, without a
// condition. Neither transition has a duration, so both are cuts, with exit and enter in the same
// frame.
const char* kShootController = R"({
  "parameters": [ {"name": "Shoot", "type": "trigger"} ],
  "layers": [ {"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "clip": {"length": 1.0, "loop": true},
     "transitions": [ {"to": "Shoot", "conditions": [ {"mode": "If", "parameter": "Shoot"} ]} ]},
    {"name": "Shoot", "clip": {"length": 0.25, "events": [ {"time": 0.125, "function": "Fire"} ]},
     "transitions": [ {"to": "Idle", "hasExitTime": true, "exitTime": 1.0} ]}
  ]} ]
})";

TEST(AnimatorStateMachine, TriggerStartsTheStateOnceAndIsUsedUp) {
    Machine m(kShootController);
    m.Step();
    EXPECT_EQ(m.State(), "Idle");
    m.Trigger("Shoot");
    m.Step();  // frame 2: the trigger is seen after Idle advanced
    EXPECT_EQ(m.State(), "Shoot");
    EXPECT_FALSE(m.TriggerSet("Shoot"));
    // Shoot runs 16 frames (0.25 s): its event at 0.125 s is passed in its 8th advance.
    m.Step(16);
    EXPECT_EQ(m.State(), "Idle");
    // Shoot is entered in frame 2 after that frame's advance, so its first advance is in frame 3,
    // its 8th in frame 10 and its 16th in frame 18.
    const std::vector<std::string> expected = {"1 enter 0:Idle", "2 exit 0:Idle", "2 enter 0:Shoot", "10 Fire",
                                               "18 exit 0:Shoot", "18 enter 0:Idle"};
    EXPECT_EQ(m.rec.log, expected);
    m.Step(64);
    EXPECT_EQ(m.State(), "Idle") << "a used trigger does not fire again";
}

TEST(AnimatorStateMachine, TriggerSetDuringAStateWaitsUntilSomethingUsesIt) {
    Machine m(kShootController);
    m.Step();
    m.Trigger("Shoot");
    m.Step();
    m.Trigger("Shoot");  // nothing in Shoot reads it
    // Reaches frame 18, where Shoot returns to Idle. The waiting trigger is not used in that same
    // frame; Idle's own transition takes it in the next one.
    m.Step(16);
    EXPECT_EQ(m.State(), "Idle");
    EXPECT_TRUE(m.TriggerSet("Shoot"));
    m.Step();
    EXPECT_EQ(m.State(), "Shoot");
}

TEST(AnimatorStateMachine, ClipEventsFireOncePerLoopIncludingAtZeroAndAtTheEnd) {
    Machine m(R"({"layers": [ {"name": "Base", "states": [
      {"name": "Cycle", "clip": {"length": 0.25, "loop": true, "events": [
         {"time": 0.0, "function": "Start"}, {"time": 0.125, "function": "Mid"}, {"time": 0.25, "function": "End"} ]}}
    ]} ]})");
    m.Step(32);  // two loops of 16 frames
    // The end of one loop and the start of the next fall in the same frame, with End first. The
    // last Start therefore already belongs to the third loop.
    const std::vector<std::string> expected = {"1 enter 0:Cycle", "1 Start", "8 Mid", "16 End", "16 Start",
                                               "24 Mid", "32 End", "32 Start"};
    EXPECT_EQ(m.rec.log, expected);
}

TEST(AnimatorStateMachine, AFrameSpanningSeveralLoopsFiresEachLoopsEventsInOrder) {
    Machine m(R"({"layers": [ {"name": "Base", "states": [
      {"name": "Cycle", "clip": {"length": 0.25, "loop": true, "events": [
         {"time": 0.0625, "function": "A"}, {"time": 0.1875, "function": "B"} ]}}
    ]} ]})");
    m.Step(1, 0.75f);  // three loops at once
    // The events are ordered by loop, not grouped by name: 0.75 s over a 0.25 s clip gives A, B
    // three times.
    const std::vector<std::string> expected = {"1 enter 0:Cycle", "1 A", "1 B", "1 A", "1 B", "1 A", "1 B"};
    EXPECT_EQ(m.rec.log, expected);
}

// A frame that passes very many loops or events (a hitch, a tiny clip played fast, a clip
// crowded with events) passes a bounded number of them, the latest loops first kept, and ends.
TEST(AnimatorStateMachine, AFrameOfManyLoopsOrEventsPassesABoundedNumber) {
    std::string crowded = R"({"layers": [ {"name": "Base", "states": [ {"name": "Crowded", "clip": {"length": 1.0, "events": [)";
    // Places E1 to E100 at 0.01 s intervals, with a comma before each one but the first.
    for (int i = 1; i <= 100; ++i) crowded += (i > 1 ? "," : "") + std::string(R"({"time": )") + std::to_string(i / 100.0) +
                                             R"(, "function": "E)" + std::to_string(i) + "\"}";
    crowded += "]}} ]} ]}";
    struct Case {
        const char* what;
        std::string json;
        float dt;
        int bound;         // events at most in the frame
        const char* last;  // the last event passed in it
    };
    const Case cases[] = {
        {"a 0.01 s clip at speed 100",
         R"({"layers": [ {"name": "Base", "states": [ {"name": "Tiny", "speed": 100, "clip": {"length": 0.01, "loop": true,
            "events": [ {"time": 0.005, "function": "Tick"} ]}} ]} ]})",
         kDt, kMaxLoopsPerPass, "Tick"},
        {"a ten-second hitch over a 0.25 s loop",
         R"({"layers": [ {"name": "Base", "states": [ {"name": "Cycle", "clip": {"length": 0.25, "loop": true, "events": [
            {"time": 0.0625, "function": "A"}, {"time": 0.1875, "function": "B"} ]}} ]} ]})",
         10.0f, 2 * kMaxLoopsPerPass, "B"},
        {"a clip of a hundred events in one frame", crowded, 1.0f, kMaxEventsPerPass,
         "E64"},
    };
    // Without a bound, the tiny clip would pass about 156 loops in one frame (100/64 s over 0.01
    // s) and the hitch 40 loops with 80 events. The crowded clip has a single loop, so there the
    // limit on events applies: it stops at E64 and leaves out the later ones.
    for (const Case& c : cases) {
        Machine m(c.json.c_str());
        m.Step(1, c.dt);
        // At least one event has to follow the entry, or the last-event check would be reading the
        // entry itself.
        ASSERT_GE(m.rec.log.size(), 2u) << c.what;  // the state's entry, then its events
        EXPECT_LE(static_cast<int>(m.rec.log.size()) - 1, c.bound) << c.what;
        EXPECT_EQ(m.rec.log.back(), std::string("1 ") + c.last) << c.what;
        // The entry is dropped with the rest, so the count below covers events only, with one
        // bound for each of the three frames.
        m.rec.log.clear();
        m.Step(3, c.dt);
        EXPECT_LE(static_cast<int>(m.rec.log.size()), 3 * c.bound) << c.what;
    }
}

// Clips made in code are not checked by the loader: even a loop of 1e-30 s passes a
// bounded number of events in a frame (the loop count stops growing past 2^53).
TEST(AnimatorStateMachine, EventCrossingOfAVanishinglyShortLoopEnds) {
    AnimationClip clip;
    clip.length = 1e-30f;
    clip.loop = true;
    clip.events.push_back(AnimationEvent{});
    // Even from 0, one frame spans about 1.6e28 loops. Past 2^53 adding 1 to a double can leave it
    // unchanged, so a plain count from loop to loop would never reach its end.
    for (double t0 : {0.0, 1.0, 1e6}) {
        int passed = 0;
        EXPECT_TRUE(ForEachCrossedEvent(clip, t0, t0 + kDt, false, [&](const AnimationEvent&) { return ++passed, true; }));
        EXPECT_LE(passed, kMaxEventsPerPass) << t0;
    }
}

TEST(AnimatorStateMachine, NonLoopingClipFiresItsEventsOnceAndHoldsItsEnd) {
    Machine m(R"({"layers": [ {"name": "Base", "states": [
      {"name": "Die", "clip": {"length": 0.25, "events": [ {"time": 0.25, "function": "Die"} ]}}
    ]} ]})");
    m.Step(64);
    EXPECT_EQ(m.rec.log, (std::vector<std::string>{"1 enter 0:Die", "16 Die"}));
    // The normalized time keeps counting after the clip's end: 64 frames are 1 s, four times the
    // 0.25 s length, though the event was passed just once.
    EXPECT_FLOAT_EQ(m.sm.GetCurrentStateInfo(0).normalizedTime, 4.0f);
}

TEST(AnimatorStateMachine, SourceEventsFireDuringATransitionButNotAfterItEnds) {
    Machine m(R"({
      "parameters": [ {"name": "Go", "type": "trigger"} ],
      "layers": [ {"name": "Base", "states": [
        {"name": "A", "clip": {"length": 0.25, "loop": true, "events": [ {"time": 0.125, "function": "TickA"} ]},
         "transitions": [ {"to": "B", "duration": 0.125, "conditions": [ {"mode": "If", "parameter": "Go"} ]} ]},
        {"name": "B", "clip": {"length": 1.0, "loop": true}}
      ]} ]})");
    m.Step(4);
    m.Trigger("Go");
    m.Step();  // frame 5: A at 5/64 s; the 8-frame blend starts
    EXPECT_TRUE(m.sm.IsInTransition(0));
    m.Step(8);  // A passes 0.125 s in frame 8, the blend ends in frame 13
    EXPECT_FALSE(m.sm.IsInTransition(0));
    m.Step(64);
    // In a blend the target is entered at the start and the source exited at the end, the reverse
    // of the order in a cut. A would have passed its event again in frame 24, but by then it has
    // been left.
    const std::vector<std::string> expected = {"1 enter 0:A", "5 enter 0:B", "8 TickA", "13 exit 0:A"};
    EXPECT_EQ(m.rec.log, expected);
}

TEST(AnimatorStateMachine, UpdatesGoToStatesThatWereAlreadyPlaying) {
    Machine m(kShootController);
    m.Step(2);
    m.Trigger("Shoot");
    m.Step(2);
    // Frame 1 enters Idle and frame 3 cuts to Shoot, so neither frame gives an update; a state
    // gets its first one in the frame after its entry.
    const std::vector<std::string> expected = {"2 update 0:Idle", "4 update 0:Shoot"};
    EXPECT_EQ(m.rec.updates, expected);
}

TEST(AnimatorStateMachine, ExitTimeBelowOneIsCheckedOncePerLoop) {
    Machine m(R"({
      "parameters": [ {"name": "Ready", "type": "bool"} ],
      "layers": [ {"name": "Base", "states": [
        {"name": "Loop", "clip": {"length": 0.25, "loop": true},
         "transitions": [ {"to": "Next", "hasExitTime": true, "exitTime": 0.5,
                           "conditions": [ {"mode": "If", "parameter": "Ready"} ]} ]},
        {"name": "Next", "clip": {"length": 1.0}}
      ]} ]})");
    // The exit time of 0.5 is 0.125 s, passed in frame 8 while Ready is still false.
    m.Step(9);  // past 0.5 of the first loop
    m.sm.parameters().SetBool(0, true);
    // Were the exit time merely a minimum, the state would leave in frame 10. It has to be crossed
    // again, at 0.375 s.
    m.Step(15);  // frame 24 is the next loop's 0.5
    EXPECT_EQ(m.State(), "Next");
    EXPECT_EQ(m.rec.log.back(), "24 enter 0:Next");
}

TEST(AnimatorStateMachine, ConditionModes) {
    struct Case {
        const char* type;
        const char* mode;
        float value;
        float threshold;
        bool fires;
    };
    // Equal values are included to show that Greater and Less are strict.
    const Case cases[] = {
        {"float", "Greater", 0.6f, 0.5f, true}, {"float", "Greater", 0.5f, 0.5f, false},
        {"float", "Less", 0.4f, 0.5f, true},    {"float", "Less", 0.5f, 0.5f, false},
        {"int", "Equals", 2, 2, true},          {"int", "Equals", 1, 2, false},
        {"int", "NotEqual", 1, 2, true},        {"int", "NotEqual", 2, 2, false},
        {"int", "Greater", 3, 2, true},         {"bool", "IfNot", 0, 0, true},
        {"bool", "IfNot", 1, 0, false},
    };
    for (const Case& c : cases) {
        const bool flag = std::string(c.type) == "bool";
        // The threshold is left out for bools, whose modes compare with nothing. For ints it is
        // written with decimals, as 2.000000, and the loader has to accept that.
        std::string json = std::string(R"({"parameters": [ {"name": "P", "type": ")") + c.type +
                           R"("} ], "layers": [ {"name": "Base", "states": [
            {"name": "From", "transitions": [ {"to": "To", "conditions": [ {"mode": ")" + c.mode +
                           R"(", "parameter": "P")" + (flag ? "" : ", \"threshold\": " + std::to_string(c.threshold)) +
                           R"(} ]} ]}, {"name": "To"} ]} ]})";
        Machine m(json.c_str());
        AnimatorParameters& p = m.sm.parameters();
        if (std::string(c.type) == "float") p.SetFloat(0, c.value);
        if (std::string(c.type) == "int") p.SetInt(0, static_cast<int>(c.value));
        if (flag) p.SetBool(0, c.value != 0.0f);
        // One step is enough, because the value is set before the first update and From has no
        // exit time to wait for.
        m.Step();
        EXPECT_EQ(m.State() == "To", c.fires) << c.type << " " << c.mode << " " << c.value;
    }
}

TEST(AnimatorStateMachine, RootMotionBlendsAcrossATransition) {
    Machine m(R"({
      "parameters": [ {"name": "Walk", "type": "bool"} ],
      "layers": [ {"name": "Base", "states": [
        {"name": "Idle", "clip": {"length": 1.0, "loop": true},
         "transitions": [ {"to": "Walk", "duration": 0.25, "conditions": [ {"mode": "If", "parameter": "Walk"} ]} ]},
        {"name": "Walk", "speed": 2.0, "clip": {"length": 1.0, "loop": true, "rootVelocity": [0, 0, 1.5]}}
      ]} ]})");
    m.Step();
    EXPECT_FLOAT_EQ(m.sm.rootMotion().delta[2], 0.0f);
    m.sm.parameters().SetBool(0, true);
    m.Step();  // the blend starts after this frame's advance
    EXPECT_FLOAT_EQ(m.sm.rootMotion().delta[2], 0.0f);
    // Walk at speed 2 moves 1.5 x 2 x dt per frame; the blend weight after k
    // frames of the 16-frame transition is k/16.
    for (int k = 1; k <= 16; ++k) {
        m.Step();
        // Idle has no root velocity, so the sum shows Walk's weight alone. At k = 4 it is 3/64 x
        // 4/16 = 0.01171875.
        EXPECT_FLOAT_EQ(m.sm.rootMotion().delta[2], 3.0f * kDt * static_cast<float>(k) / 16.0f) << k;
    }
    m.Step();
    EXPECT_FLOAT_EQ(m.sm.rootMotion().delta[2], 3.0f * kDt);
}

TEST(AnimatorStateMachine, LayerWeightIsClampedAndGatesItsEvents) {
    Machine m(R"({"layers": [ {"name": "Base", "states": [ {"name": "Idle"} ]},
      {"name": "Upper", "states": [ {"name": "Wave", "clip": {"length": 0.25, "loop": true,
        "events": [ {"time": 0.125, "function": "Wave"} ]}} ]} ]})");
    EXPECT_FLOAT_EQ(m.sm.GetLayerWeight(1), 0.0f);
    m.Step(16);
    // At weight 0 the upper layer still enters its state, but the event it passes in frame 8 is
    // not reported.
    EXPECT_EQ(m.rec.log, (std::vector<std::string>{"1 enter 0:Idle", "1 enter 1:Wave"}));
    m.sm.SetLayerWeight(1, 3.0f);
    EXPECT_FLOAT_EQ(m.sm.GetLayerWeight(1), 1.0f);
    m.sm.SetLayerWeight(1, -1.0f);
    EXPECT_FLOAT_EQ(m.sm.GetLayerWeight(1), 0.0f);
    m.sm.SetLayerWeight(1, 0.5f);
    m.Step(16);
    // The clip kept its time while the layer was silent: 0.375 s, the event's place in the second
    // loop, is frame 24. Half weight is enough for the event to be reported.
    EXPECT_EQ(m.rec.log.back(), "24 Wave");
}

TEST(AnimatorStateMachine, RequestedStateCutsOrCrossFades) {
    Machine m(kShootController);
    m.Step();
    // Asks for state 1 of layer 0 from normalized time 0.5 with no blend. The change is made by
    // the next update, not by this call.
    m.sm.RequestState(0, 1, 0.5f, 0.0f);
    m.Step();
    EXPECT_EQ(m.State(), "Shoot");
    // Unlike a state entered by a condition, the requested one advances in the same frame: 0.5 +
    // (1/64)/0.25 = 0.5625.
    EXPECT_FLOAT_EQ(m.sm.GetCurrentStateInfo(0).normalizedTime, 0.5f + kDt / 0.25f);
    m.sm.RequestState(0, 0, 0.0f, 0.125f);
    m.Step();
    EXPECT_TRUE(m.sm.IsInTransition(0));
    // One frame into the 8-frame blend, Shoot is still the current state and Idle the next. IsName
    // accepts a bare state name as well as one prefixed with its layer.
    EXPECT_TRUE(m.sm.GetNextStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(m.sm.GetCurrentStateInfo(0).IsName("Base.Shoot"));
}

}  // namespace
}  // namespace engine
