#pragma once
// The fingers on the screen and their phases, frame by frame.
//
// Every phase is seen for at least one frame: a finger that goes down and up
// within one frame reads Began in that frame and Ended (at the release point)
// in the next, so code that waits for Began never misses a quick tap. An
// ended or cancelled touch is listed for the frame it ends and gone the frame
// after. Touches are listed in the order they began.
//
// The primary touch is the one that began while no touch was listed; it
// stands in for mouse button 0. A second finger never takes over the primary
// role, even after the first one lifts.
#include <array>

#include "engine/input/Touch.h"

namespace engine {

class TouchTracker {
public:
    static constexpr int kMaxTouches = 10;

    void BeginFrame();
    // False when the change does not apply (unknown finger, all slots taken).
    bool Down(int finger, Vector2 at);
    bool Move(int finger, Vector2 at);
    bool Up(int finger, Vector2 at);
    bool Cancel(int finger);
    void CancelAll();

    int count() const { return count_; }
    // 0 <= index < count().
    const Touch& Get(int index) const { return records_[static_cast<std::size_t>(index)].touch; }
    // The listed touch of this finger that is still down, or -1.
    int IndexOfDown(int finger) const;

    // The primary touch is listed and not yet ended.
    bool primaryDown() const;
    // Its position (the last one, also after it ended); false when there is none.
    bool PrimaryPosition(Vector2& out) const;

private:
    struct Record {
        Touch touch;
        Vector2 frameStart;       // position at the start of this frame
        Vector2 pendingPosition;  // release point of an end held back to the next frame
        TouchPhase pendingPhase = TouchPhase::Ended;
        bool pendingEnd = false;
        bool primary = false;
    };
    static bool Ending(const Record& r) {
        return r.pendingEnd || r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    }
    bool End(int finger, Vector2 at, TouchPhase phase, bool keepPosition);

    std::array<Record, kMaxTouches> records_{};
    int count_ = 0;
};

}  // namespace engine
