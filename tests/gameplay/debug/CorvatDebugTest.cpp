// The studio logger: what it writes, at which level, gated by the stored mode.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../fixtures/GameFixture.h"
#include "engine/platform/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/debug/CorvatDebug.h"
#include "gameplay/debug/DebugManager.h"

using CorvatGames::CorvatColors;
using CorvatGames::CorvatDebug;
using engine::LogLevel;

namespace {

// Drives the studio logger through its static calls and reads back the captured log entries. The
// mode travels through the player preferences: the debug manager stores it under a key and the
// logger reads that key when called, so a test sets the preference first, then opens a capture,
// then logs. The level and the gate are checked by table, and the text by exact comparison, markup
// included. Changing the size, the colours or the tag layout therefore breaks several expectations
// at once.
class CorvatDebugTest : public vellmark_test::GameFixture {};

// Log appears twice because its outcome depends on the mode passed to it; the other calls take
// none.
enum class Call { LogRelease, LogVerbose, Warn, Error, Break };

// Message and caller are fixed, so the cases differ just in the call and the stored mode.
void Make(Call call) {
    switch (call) {
        case Call::LogRelease: CorvatDebug::Log("m", CorvatColors::COLOR_BLUE, DEBUGMODE::RELEASE, "M", "F.cs", 1); break;
        case Call::LogVerbose: CorvatDebug::Log("m", CorvatColors::COLOR_BLUE, DEBUGMODE::VERBOSE, "M", "F.cs", 1); break;
        case Call::Warn: CorvatDebug::Warn("m", CorvatColors::COLOR_WARN, "M", "F.cs", 1); break;
        case Call::Error: CorvatDebug::Error("m", CorvatColors::COLOR_ERROR, "M", "F.cs", 1); break;
        case Call::Break: CorvatDebug::Break("m", CorvatColors::COLOR_ERROR, "M", "F.cs", 1); break;
    }
}

struct GateCase {
    std::optional<int> stored;  // "DebugMode", absent when empty
    Call call;
    std::optional<LogLevel> written;
};

// With nothing stored the logger acts as for 0: release messages pass and verbose ones do not. 1
// lets both through, while 2 and -1 silence even release messages. Warn, Error and Break write
// whatever is stored, and Break writes at the Error level.
TEST_F(CorvatDebugTest, StoredModeGatesLogOnlyAndEachCallWritesAtItsLevel) {
    const GateCase cases[] = {
        {std::nullopt, Call::LogRelease, LogLevel::Log}, {std::nullopt, Call::LogVerbose, std::nullopt},
        {0, Call::LogRelease, LogLevel::Log},            {0, Call::LogVerbose, std::nullopt},
        {1, Call::LogRelease, LogLevel::Log},            {1, Call::LogVerbose, LogLevel::Log},
        {2, Call::LogRelease, std::nullopt},             {2, Call::LogVerbose, std::nullopt},
        {-1, Call::LogRelease, std::nullopt},            {std::nullopt, Call::Warn, LogLevel::Warning},
        {2, Call::Warn, LogLevel::Warning},              {std::nullopt, Call::Error, LogLevel::Error},
        {2, Call::Error, LogLevel::Error},               {std::nullopt, Call::Break, LogLevel::Error},
        {2, Call::Break, LogLevel::Error},
    };
    for (const GateCase& c : cases) {
        // Rows share the preferences, so the key is removed first. Otherwise an absent row after a
        // row that stored 2 would still read 2.
        engine::PlayerPrefs::DeleteKey(DebugManager::kDebugModeKey);
        if (c.stored) engine::PlayerPrefs::SetInt(DebugManager::kDebugModeKey, *c.stored);
        engine::LogCapture capture;
        Make(c.call);
        SCOPED_TRACE("stored " + (c.stored ? std::to_string(*c.stored) : std::string("absent")) + ", call " +
                     std::to_string(static_cast<int>(c.call)));
        if (!c.written) {
            EXPECT_TRUE(capture.entries().empty());
        } else {
            // An assertion, not an expectation, since the next line reads entry 0.
            ASSERT_EQ(capture.entries().size(), 1u);
            EXPECT_EQ(capture.entries()[0].level, *c.written);
        }
    }
}

TEST_F(CorvatDebugTest, MessageIsWrappedInSizeColourAndCallerTag) {
    engine::LogCapture capture;
    // The tag keeps the bare file name: Assets/Scripts/File.cs becomes File, followed by member
    // and line.
    CorvatDebug::Log("x", CorvatColors::COLOR_BLUE, DEBUGMODE::RELEASE, "M", "Assets/Scripts/File.cs", 7);
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].message, "<size=12><color=#41a392><b>[File:M:7]</b>: x</color></size>");
}

// The lambdas capture nothing, so they convert to this plain function pointer.
struct ColourCase {
    const char* name;
    void (*call)(CorvatDebug::Color);
    CorvatDebug::Color color;
    const char* written;
};

// An absent colour and a given one are different inputs. Log replaces the absent one with #41a392,
// but Warn writes its colour tag with no value.
TEST_F(CorvatDebugTest, AbsentColourBecomesBlueForLogOnlyAndEmptyIsKept) {
    const ColourCase cases[] = {
        {"Log absent", [](CorvatDebug::Color c) { CorvatDebug::Log("", c, DEBUGMODE::RELEASE, "M", "F", 1); },
         std::nullopt, "<size=12><color=#41a392><b>[F:M:1]</b>: </color></size>"},
        {"Log empty", [](CorvatDebug::Color c) { CorvatDebug::Log("", c, DEBUGMODE::RELEASE, "M", "F", 1); },
         std::string_view(""), "<size=12><color=><b>[F:M:1]</b>: </color></size>"},
        {"Warn absent", [](CorvatDebug::Color c) { CorvatDebug::Warn("w", c, "M", "F", 1); }, std::nullopt,
         "<size=12><color=><b>[F:M:1]</b>: w</color></size>"},
        {"Error purple", [](CorvatDebug::Color c) { CorvatDebug::Error("e", c, "M", "F", 1); },
         CorvatColors::COLOR_PURPLE, "<size=12><color=#d1155d><b>[F:M:1]</b>: e</color></size>"},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture capture;
        c.call(c.color);
        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_EQ(capture.entries()[0].message, c.written);
    }
}

void FireFromHere(int& line) {
    // The warning must stay on the very next line, or the reported number no longer matches.
    line = __LINE__ + 1;
    CorvatDebug::Warn("reloaded");
}

TEST_F(CorvatDebugTest, CallerTagComesFromTheCallSite) {
    engine::LogCapture capture;
    int line = 0;
    FireFromHere(line);
    ASSERT_EQ(capture.entries().size(), 1u);
    // The tag is made of this source file's name and the helper's name, so renaming either one
    // changes the expected text.
    EXPECT_EQ(capture.entries()[0].message, "<size=12><color=#ebbe0e><b>[CorvatDebugTest:FireFromHere:" +
                                                std::to_string(line) + "]</b>: reloaded</color></size>");
}

// The return type, scopes and parameters are cut off, and a lambda is reported as the function
// around it. File paths with backslashes lose folder and extension too.
TEST_F(CorvatDebugTest, MemberNameIsTheBareNameOfTheSignature) {
    EXPECT_EQ(CorvatDebug::MemberName("void Vellmark::Weapon::Fire(int)"), "Fire");
    EXPECT_EQ(CorvatDebug::MemberName("Vellmark::Weapon::Fire()::<lambda()>"), "Fire");
    EXPECT_EQ(CorvatDebug::MemberName("int main(int, char**)"), "main");
    EXPECT_EQ(CorvatDebug::FormatCallerAttributes("C:\\game\\Weapon.cs", "Fire", 42), "Weapon:Fire:42");
}

TEST_F(CorvatDebugTest, ChangeDebugModeStoresTheModeTheLoggerReads) {
    DebugManager::ChangeDebugMode(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("DebugMode"), 1);
    EXPECT_EQ(DebugManager::DebugMode, DEBUGMODE::VERBOSE);
    {
        // The inner block ends this capture before the mode changes, so the verbose message is not
        // seen by the later one.
        engine::LogCapture capture;
        CorvatDebug::Log("v", CorvatColors::COLOR_BLUE, DEBUGMODE::VERBOSE);
        EXPECT_EQ(capture.entries().size(), 1u);
    }
    DebugManager::ChangeDebugMode(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("DebugMode"), 0);
    // Switching off stores 0 and does not delete the key. A read of 0 alone could also come from a
    // missing key.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("DebugMode"));
    EXPECT_EQ(DebugManager::DebugMode, DEBUGMODE::RELEASE);
    engine::LogCapture capture;
    CorvatDebug::Log("v", CorvatColors::COLOR_BLUE, DEBUGMODE::VERBOSE);
    EXPECT_TRUE(capture.entries().empty());
}

}  // namespace
