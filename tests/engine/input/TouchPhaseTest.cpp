// Touch phases, positions and deltas as a scripted finger plays.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// One row per stepped frame, holding what Input must report after that step. A row with count 0 is
// checked for its count alone; its other values are filler.
struct Expected {
    int count;
    TouchPhase phase;  // of touch 0, when count > 0
    Vector2 position;
    Vector2 delta;
};

TEST(TouchPhases, FollowAScriptedPressDragHoldRelease) {
    World world;
    // Press lands on frame 1, Hold(1) leads to frame 2, MoveTo fills frames 3 and 4, and the
    // second Hold(1) puts Release on frame 5. Each move frame covers half of the way (40, 60),
    // hence the deltas of (20, 30).
    world.Service<InputSystem>().UseSource<ScriptedInputSource>().At(1).Press({100, 200}).Hold(1).MoveTo(
        {140, 260}, 2).Hold(1).Release();
    const std::vector<Expected> frames = {
        {0, TouchPhase::Canceled, {}, {}},
        {1, TouchPhase::Began, {100, 200}, {0, 0}},
        {1, TouchPhase::Stationary, {100, 200}, {0, 0}},
        {1, TouchPhase::Moved, {120, 230}, {20, 30}},
        {1, TouchPhase::Moved, {140, 260}, {20, 30}},
        {1, TouchPhase::Ended, {140, 260}, {0, 0}},
        {0, TouchPhase::Canceled, {}, {}},
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        world.Step();
        const Expected& e = frames[f];
        // ASSERT stops the test on a wrong count, before GetTouch(0) below asks for a touch that
        // may not be there.
        ASSERT_EQ(Input::touchCount(), e.count) << "frame " << f;
        if (e.count == 0) continue;
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, e.phase) << "frame " << f;
        EXPECT_EQ(t.position, e.position) << "frame " << f;
        EXPECT_EQ(t.deltaPosition, e.delta) << "frame " << f;
        EXPECT_EQ(t.fingerId, 0);
        // rawPosition keeps the point of the press while position follows the drag.
        EXPECT_EQ(t.rawPosition, Vector2(100, 200));
        // The finger is the pointer too.
        EXPECT_EQ(Input::mousePosition(), Vector3(e.position));
    }
}

TEST(TouchPhases, EveryPhaseOfAQuickTapIsSeenForAFrame) {
    World world;
    world.Service<InputSystem>().UseSource<ScriptedInputSource>().At(0).Press({10, 10}).MoveTo({30, 10}, 1);
    // The move lands in frame 1; a press, move and release then all fall in frame 2.
    auto& input = world.Service<InputSystem>();
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The next Step consumes all four events. Finger 0 stays listed as Ended for that frame, so
    // finger 3 appears behind it at index 1.
    input.Queue(InputEvent::TouchUp(0, {30, 10}));
    input.Queue(InputEvent::TouchDown(3, {500, 500}));
    input.Queue(InputEvent::TouchMove(3, {510, 500}));
    input.Queue(InputEvent::TouchUp(3, {520, 500}));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // A move in the frame of the press folds into the Began position, 500 to 510, while the
    // release waits a frame. Ended then carries the remaining 520 - 510 = 10 as its delta.
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(510, 500));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(520, 500));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(TouchPhases, TwoFingersAreListedInTheOrderTheyBegan) {
    World world;
    // The ids fall from 7 to 2, so a list sorted by id would fail. The last MoveTo takes one frame
    // with finger 2 and lands on frame 3, one after the Cancel.
    world.Service<InputSystem>()
        .UseSource<ScriptedInputSource>()
        .At(0)
        .Press({1, 1}, 7)
        .At(1)
        .Press({2, 2}, 2)
        .At(2)
        .Cancel(7)
        .MoveTo({5, 2}, 1, 2);
    world.Step();
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    world.Step();
    // With the cancelled finger gone, finger 2 slides from index 1 to 0: a finger is followed by
    // its fingerId, not by its index.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(3, 0));
}

TEST(TouchPhases, ActionsKeyedByGameTimeLandOnTheirFrame) {
    World world;  // 1/64 s frames
    // 0.5 s at 64 frames a second is frame 32, and Hold(2) puts the release on frame 34.
    world.Service<InputSystem>().UseSource<ScriptedInputSource>().AtTime(0.5).Press({9, 9}).Hold(2).Release();
    int began = -1, ended = -1;
    for (int f = 0; f < 40; ++f) {
        world.Step();
        if (Input::touchCount() == 0) continue;
        if (Input::GetTouch(0).phase == TouchPhase::Began) began = f;
        if (Input::GetTouch(0).phase == TouchPhase::Ended) ended = f;
    }
    EXPECT_EQ(began, 32);
    EXPECT_EQ(ended, 34);
}

TEST(TouchPhases, BadFingersAndIndicesAreReportedNotFollowed) {
    World world;
    InputSystem& input = world.Service<InputSystem>();
    LogCapture log;
    // This must be queued before the presses, because the loop puts finger 4 down and a later
    // release would be valid. The loop sends ids 0 to kMaxTouches, one more than fits, which makes
    // the second ignored event.
    input.Queue(InputEvent::TouchUp(4, {1, 1}));  // never went down
    for (int i = 0; i < TouchTracker::kMaxTouches + 1; ++i) input.Queue(InputEvent::TouchDown(i, {1, 1}));
    world.Step();
    EXPECT_EQ(Input::touchCount(), TouchTracker::kMaxTouches);
    EXPECT_EQ(input.ignoredEvents(), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The index is one past the last touch: the call still returns a touch, marked Canceled, and
    // logs an error.
    EXPECT_EQ(Input::GetTouch(TouchTracker::kMaxTouches).phase, TouchPhase::Canceled);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(Axes, RawIsAsSetAndTheSmoothedAxisEasesAndSnaps) {
    World world;
    world.Service<InputSystem>().UseSource<ScriptedInputSource>().At(0).SetAxis(InputState::kHorizontal, 1.0f).At(
        64).SetAxis(InputState::kHorizontal, -1.0f);
    world.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The eased value climbs by 3 per second, so one frame gives 3/64. After 31 frames that would
    // be 93/64, yet the value stops at the raw 1.0.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 3.0f / 64.0f);
    world.StepFrames(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    // The 1 + 30 + 34 = 65 steps end on frame 64. Easing down from 1 would give 61/64 here instead
    // of -3/64.
    world.StepFrames(34);  // frame 64: reversed; the eased value starts again from rest
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -3.0f / 64.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(ScriptedInput, ActionsWrittenWhilePlayingLandOnTheNextFrame) {
    World world;
    auto& script = world.Service<InputSystem>().UseSource<ScriptedInputSource>();
    world.StepFrames(5);
    // Frames 0 to 4 have run, so Now() means frame 5 and the move lands on frames 6 and 7.
    // finished() turns true once those are delivered.
    script.Now().Press({50, 60}).MoveTo({70, 60}, 2);
    EXPECT_FALSE(script.finished());
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    world.StepFrames(2);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(70, 60));
    EXPECT_TRUE(script.finished());
    script.At(0).Release();  // written for a frame long past: delivered at the next poll
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace engine
