// Controller files: what a good one gives, and that a bad one is refused with
// a message naming the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/animation/AnimatorHash.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Builds the path from the configured tests directory, so that a test names only the file.
std::string DataFile(const char* name) {
    return (std::filesystem::path(VELLMARK_TESTS_DIR) / "engine" / "animation" / "data" / name).string();
}

TEST(AnimatorControllerLoader, ReadsTheTypicalController) {
    auto result = AnimatorControllerLoader::FromFile(DataFile("character.controller.json"));
    ASSERT_TRUE(result) << result.error();
    // The reference points into the controller that result holds, so result has to stay alive
    // while c is used.
    const AnimatorController& c = *result.value();
    ASSERT_EQ(c.layers.size(), 3u);
    EXPECT_FLOAT_EQ(c.layers[0].defaultWeight, 1.0f);
    EXPECT_FLOAT_EQ(c.layers[2].defaultWeight, 0.0f);
    const int newArrow = c.FindParameter(AnimatorNameHash("NewArrow"));
    // A failed lookup gives -1, which the cast to size_t below would turn into a huge index, so
    // the test has to stop here rather than go on.
    ASSERT_GE(newArrow, 0);
    EXPECT_EQ(c.parameters[static_cast<std::size_t>(newArrow)].type, AnimatorControllerParameterType::Float);
    EXPECT_EQ(c.FindParameter(AnimatorNameHash("Missing")), -1);
    // States are looked up within one layer, here layer 1, by the hash of a dotted name. The index
    // found is valid only in that layer's states.
    const int aim = c.FindState(1, AnimatorNameHash("Aim.AimBowRight"));
    ASSERT_GE(aim, 0);
    const auto& events = c.layers[1].states[static_cast<std::size_t>(aim)].clip.events;
    // Guards the two indexed reads below. The events are compared by position, so the order in the
    // loaded clip matters too.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].functionName, "PlayerNewArrow");
    EXPECT_EQ(events[1].functionName, "PlayerCanAim");
}

// Feeds each document to the loader from memory and compares the start of the error with the path
// of the offending field. Array positions in that path count from zero, so the second of two
// states named A is reported as states[1].
TEST(AnimatorControllerLoader, MalformedFilesNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* expected;  // after "bad.json: "
    };
    // Neighbouring cases separate rules that are easy to merge. A length of -1 fails the range, 0
    // passes the range but fails the check for a positive value, and the looping clips of 1e-30
    // and 1e-7 s are positive yet under the 0.01 s minimum. An event's upper limit is its own
    // clip's length, so time 2 fails in a clip of 1 s. A misspelt field is refused, not ignored,
    // and layers that are missing, empty or of the wrong type each have their own message.
    const Case cases[] = {
        {R"({"layers": [ {"name": "Base", "states": [ {"name": "A", "clip": {"length": -1}} ]} ]})",
         "layers[0].states[0].clip.length: -1 is out of range 0 to 3600"},
        {R"({"layers": [ {"name": "Base", "states": [ {"name": "A", "clip": {"length": 0}} ]} ]})",
         "layers[0].states[0].clip.length: must be greater than 0"},
        {R"({"layers": [ {"name": "Base", "states": [ {"name": "A", "clip": {"length": 1e-30, "loop": true}} ]} ]})",
         "layers[0].states[0].clip.length: must be at least 0.01 seconds"},
        {R"({"layers": [ {"name": "Base", "states": [ {"name": "A", "clip": {"length": 1e-7, "loop": true}} ]} ]})",
         "layers[0].states[0].clip.length: must be at least 0.01 seconds"},
        {R"({"layers": [ {"name": "Base", "states": [ {"name": "A", "transitions": [ {"to": "B", "hasExitTime": true} ]} ]} ]})",
         "layers[0].states[0].transitions[0].to: no state \"B\""},
        {R"({"layers": [ {"name": "Base", "states": [ {"name": "A", "transitions": [ {"to": "A"} ]} ]} ]})",
         "layers[0].states[0].transitions[0]: a transition needs conditions or an exit time"},
        {R"({"parameters": [ {"name": "Go", "type": "trigger"} ], "layers": [ {"name": "Base", "states": [
            {"name": "A", "transitions": [ {"to": "A", "conditions": [ {"mode": "Greater", "parameter": "Go"} ]} ]} ]} ]})",
         "layers[0].states[0].transitions[0].conditions[0].mode: Greater needs a float or int parameter"},
        {R"({"layers": [ {"name": "Base", "states": [ {"name": "A", "transitions": [
            {"to": "A", "conditions": [ {"mode": "If", "parameter": "Nope"} ]} ]} ]} ]})",
         "layers[0].states[0].transitions[0].conditions[0].parameter: no parameter \"Nope\""},
        {R"({"parameters": [ {"name": "X", "type": "vector"} ], "layers": []})", "parameters[0].type: \"vector\" is not a parameter type (float, int, bool, trigger)"},
        {R"({"layers": [ {"name": "Base", "states": [ {"name": "A", "clip": {"length": 1,
            "events": [ {"time": 2, "function": "F"} ]}} ]} ]})",
         "layers[0].states[0].clip.events[0].time: 2 is out of range 0 to 1"},
        {R"({"layers": [ {"name": "Base", "states": [ {"name": "A", "clip": {"lenght": 1}} ]} ]})",
         "layers[0].states[0].clip.lenght: is not a field of this record"},
        {R"({"layers": [ {"name": "Base", "weight": 0.5, "states": [ {"name": "A"} ]} ]})",
         "layers[0].weight: the base layer's weight is 1"},
        {R"({"layers": [ {"name": "Base", "states": [ {"name": "A"}, {"name": "A"} ]} ]})",
         "layers[0].states[1].name: a second state \"A\""},
        {R"({"layers": [ {"name": "Base", "defaultState": "Z", "states": [ {"name": "A"} ]} ]})",
         "layers[0].defaultState: no state \"Z\""},
        {R"({"layers": "none"})", "layers: expected an array"},
        {R"({"parameters": []})", "layers: is missing"},
        {R"({"layers": []})", "layers: must not be empty"},
        {R"({"layers": [ {"name": "Base", "states": [ {"name": "A" )", "not a valid JSON document"},
        {R"([[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]])", "not a valid JSON document: JSON nesting is deeper than the limit of 16"},
    };
    for (const Case& c : cases) {
        // Made anew for each case and before the load, so that a message logged by an earlier case
        // cannot satisfy the check below.
        LogCapture log;
        auto result = AnimatorControllerLoader::FromJson(c.json, "bad.json");
        EXPECT_FALSE(result) << c.expected;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. Text may follow the expected part, such as a parser's detail after "not a
        // valid JSON document".
        EXPECT_EQ(result.error().rfind(std::string("bad.json: ") + c.expected, 0), 0u)
            << "got: " << result.error() << "\nwanted: " << c.expected;
        // A refusal has to reach the log as an error as well as the caller, and the log line has
        // to name the file.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.json: ")) << c.expected;
    }
}

TEST(AnimatorControllerLoader, AMissingFileIsAnError) {
    LogCapture log;
    auto result = AnimatorControllerLoader::FromFile(DataFile("absent.controller.json"));
    EXPECT_FALSE(result);
    // The message holds the path built by DataFile, whose leading part differs between machines,
    // so only its end and the reason are searched for.
    EXPECT_NE(result.error().find("absent.controller.json: cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace engine
