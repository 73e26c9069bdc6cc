// "Fire1" down / held / up per frame, fed by the mouse and by touches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

using Pointer = ScriptedInputSource::Pointer;

// One frame as "DHU": D down this frame, H held, U up this frame, '-' for no.
std::string Sample(VirtualButton fire) {
    std::string s;
    s += Input::GetButtonDown(fire) ? 'D' : '-';
    s += Input::GetButton(fire) ? 'H' : '-';
    s += Input::GetButtonUp(fire) ? 'U' : '-';
    return s;
}

struct FireCase {
    // Shown only in failure messages. It holds spaces and punctuation, which gtest does not allow
    // in test names, so the suite names its cases by index.
    const char* name;
    Pointer pointer;
    std::function<void(ScriptedInputSource&)> script;
    std::vector<std::string> frames;  // from frame 0
};

class FireButtonTable : public ::testing::TestWithParam<FireCase> {};

TEST_P(FireButtonTable, DownHeldUpPerFrame) {
    const FireCase& c = GetParam();
    // The static Input calls read from the current world, so one must exist before any of them can
    // report a press.
    World world;
    auto& script = world.Service<InputSystem>().UseSource<ScriptedInputSource>(c.pointer);
    // The script is written before the first Step, so At(n) lines up with entry n of frames.
    c.script(script);
    const VirtualButton fire = Input::Button("Fire1");
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
        world.Step();
        EXPECT_EQ(Sample(fire), c.frames[f]) << c.name << ", frame " << f;
    }
}

// The two pointers differ for a tap within one frame. The mouse reports both edges at once as
// "D-U", while a touch is spread over two frames, "DH-" and then "--U", so it is seen as held at
// least once.
const Vector2 kP{540, 960};

INSTANTIATE_TEST_SUITE_P(
    Fire1, FireButtonTable,
    ::testing::Values(
        FireCase{"mouse press and release", Pointer::Mouse,
                 [](ScriptedInputSource& s) { s.At(1).Press(kP).At(3).Release(); },
                 {"---", "DH-", "-H-", "--U", "---"}},
        FireCase{"mouse down and up in one frame", Pointer::Mouse, [](ScriptedInputSource& s) { s.At(1).Tap(kP); },
                 {"---", "D-U", "---"}},
        FireCase{"mouse up and down again in one frame", Pointer::Mouse,
                 [](ScriptedInputSource& s) { s.At(1).Press(kP).At(2).Release().Press(kP).At(3).Release(); },
                 {"---", "DH-", "DHU", "--U", "---"}},
        FireCase{"right mouse button is not Fire1", Pointer::Mouse,
                 [](ScriptedInputSource& s) { s.At(1).Press(kP, 1).At(2).Release(1); }, {"---", "---", "---"}},
        FireCase{"touch press and release", Pointer::Touch,
                 [](ScriptedInputSource& s) { s.At(1).Press(kP).At(3).Release(); },
                 {"---", "DH-", "-H-", "--U", "---"}},
        FireCase{"touch down and up in one frame", Pointer::Touch, [](ScriptedInputSource& s) { s.At(1).Tap(kP); },
                 {"---", "DH-", "--U", "---"}},
        FireCase{"second finger lands and lifts while the first holds", Pointer::Touch,
                 [](ScriptedInputSource& s) {
                     // Finger 1 lands in frame 2 and lifts in frame 3 without a trace, because
                     // Fire1 follows finger 0 until that lifts in frame 4.
                     s.At(1).Press(kP, 0).At(2).Press({100, 100}, 1).At(3).Release(1).At(4).Release(0);
                 },
                 {"---", "DH-", "-H-", "-H-", "--U", "---"}},
        FireCase{"first finger lifts while the second holds: up, and the second never takes over", Pointer::Touch,
                 [](ScriptedInputSource& s) {
                     // Finger 0 ends the press in frame 3. Finger 1 stays down until frame 5, yet
                     // frame 4 already reads "---".
                     s.At(1).Press(kP, 0).At(2).Press({100, 100}, 1).At(3).Release(0).At(5).Release(1);
                 },
                 {"---", "DH-", "-H-", "--U", "---", "---", "---"}},
        FireCase{"cancelled touch reads as up", Pointer::Touch,
                 [](ScriptedInputSource& s) { s.At(1).Press(kP).At(2).Cancel(); }, {"---", "DH-", "--U", "---"}}),
    [](const ::testing::TestParamInfo<FireCase>& info) { return "case" + std::to_string(info.index); });

TEST(FireButton, MouseAndTouchTogetherGoDownOnceAndUpWithTheLast) {
    World world;
    InputSystem& input = world.Service<InputSystem>();
    const VirtualButton fire = Input::Button("Fire1");
    // Events are queued by hand because a scripted source is given a single kind of pointer. A
    // queued event shows in the button state after the next Step.
    input.Queue(InputEvent::MouseDown(0, kP));
    world.Step();
    EXPECT_EQ(Sample(fire), "DH-");
    input.Queue(InputEvent::TouchDown(0, kP));
    world.Step();
    // The touch joins a button that is already held, so there is no second down.
    EXPECT_EQ(Sample(fire), "-H-");
    input.Queue(InputEvent::MouseUp(0, kP));
    world.Step();
    // The touch still holds the button, so letting go of the mouse gives no up. That comes only
    // with the last of the two.
    EXPECT_EQ(Sample(fire), "-H-");
    input.Queue(InputEvent::TouchUp(0, kP));
    world.Step();
    EXPECT_EQ(Sample(fire), "--U");
}

TEST(FireButton, NamedAndHandleLookupsAgreeAndUnknownNamesAreLoggedOnce) {
    World world;
    world.Service<InputSystem>().Queue(InputEvent::MouseDown(0, kP));
    world.Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Created after the valid lookups, so the count covers just the two reads of the unknown name,
    // of which only the first logs.
    LogCapture log;
    EXPECT_FALSE(Input::GetButton("Jump2"));
    EXPECT_FALSE(Input::GetButton("Jump2"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // An unknown name gives a handle that says it is not valid.
    EXPECT_FALSE(Input::Button("Jump2").valid());
}

TEST(FireButton, NothingIsPressedWithoutAWorld) {
    // This relies on each World in the tests run before it, a local there, no longer being current
    // once destroyed. Without a world the queries answer false or 0.
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(FireButton, LosingFocusLetsGoOfEverythingHeld) {
    World world;
    // The hold lasts far beyond the few frames stepped here, so the up seen below can only come
    // from the loss of focus.
    world.Service<InputSystem>().UseSource<ScriptedInputSource>().At(0).Press(kP).Hold(100).Release();
    const VirtualButton fire = Input::Button("Fire1");
    world.StepFrames(3);
    EXPECT_EQ(Sample(fire), "-H-");
    Application::SetFocus(false);
    // Losing focus shows in the button state after the next Step, as a normal release would.
    world.Step();
    EXPECT_EQ(Sample(fire), "--U");
    // The cancelled touch stays listed for one frame, so that readers can see how it ended, and is
    // gone after the next Step.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // Focus is set through a static call and not on the World, so it is put back here to keep it
    // from reaching later tests.
    Application::Reset();
}

}  // namespace
}  // namespace engine
