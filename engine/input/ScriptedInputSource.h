#pragma once
// A timeline of pointer actions played back as input, for tests and the
// headless player. Written with a cursor:
//
//   ScriptedInputSource script;                 // a finger (or Pointer::Mouse)
//   script.At(2).Press({540, 300}).MoveTo({700, 300}, 4).Hold(10).Release();
//
// Frames count the source's own polls: frame 0 is the first frame it is polled.
// `AtTime(s)` keys the cursor to the first frame whose game time is at least s
// seconds after that first frame; later frame offsets count from there. Actions
// of one frame are delivered in the order written; an action written for a
// frame already past is delivered at the next poll.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/math/Vector2.h"

namespace engine {

class ScriptedInputSource final : public InputSource {
public:
    enum class Pointer { Touch, Mouse };

    explicit ScriptedInputSource(Pointer pointer = Pointer::Touch);

    // --- cursor ----------------------------------------------------------
    ScriptedInputSource& At(int frame);
    ScriptedInputSource& AtTime(double seconds);
    // The next frame to be polled: for a player that writes its moves as it
    // plays.
    ScriptedInputSource& Now() { return At(static_cast<int>(polls_)); }
    // Moves the cursor on by `frames` (the pointer stays as it is).
    ScriptedInputSource& Hold(int frames);
    ScriptedInputSource& Wait(int frames) { return Hold(frames); }

    // --- actions at the cursor (finger id, or mouse button for Pointer::Mouse) --
    ScriptedInputSource& Press(Vector2 at, int finger = 0);
    // One step per frame over the next `frames` frames, ending at `to`; the
    // cursor ends on the last step.
    ScriptedInputSource& MoveTo(Vector2 to, int frames = 1, int finger = 0);
    // At the last scripted position of that finger.
    ScriptedInputSource& Release(int finger = 0);
    ScriptedInputSource& Cancel(int finger = 0);
    // Press and release in the same frame.
    ScriptedInputSource& Tap(Vector2 at, int finger = 0);
    ScriptedInputSource& SetAxis(int axis, float value);
    ScriptedInputSource& Add(const InputEvent& event);

    // Every action has been delivered.
    bool finished() const { return next_ >= steps_.size(); }
    // Frames polled so far.
    std::int64_t framesPolled() const { return polls_; }

    void Poll(const InputPoll& poll, std::vector<InputEvent>& out) override;

private:
    struct Anchor {
        double time = 0.0;
        std::int64_t frame = -1;  // resolved at run time
    };
    struct Step {
        int anchor = 0;
        std::int64_t offset = 0;
        InputEvent event;
        bool delivered = false;
    };
    Vector2& LastPosition(int finger);

    Pointer pointer_;
    std::vector<Anchor> anchors_;
    std::vector<Step> steps_;
    std::vector<std::pair<int, Vector2>> lastPositions_;
    int cursorAnchor_ = 0;
    std::int64_t cursorOffset_ = 0;
    std::size_t next_ = 0;  // steps before this one are all delivered
    std::int64_t polls_ = 0;
    double startTime_ = 0.0;
};

}  // namespace engine
