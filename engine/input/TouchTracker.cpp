/*
 * Turns finger events into a list of touches that is advanced once per frame. BeginFrame ages the
 * list first, then Down, Move, Up and Cancel edit it until the next BeginFrame, so a frame's
 * events must be fed after that call. The first count_ entries of records_ are the listed touches
 * in the order they began; the rest are stale.
 */
#include "engine/input/TouchTracker.h"

namespace engine {

void TouchTracker::BeginFrame() {
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        Record& r = records_[static_cast<std::size_t>(i)];
        const TouchPhase p = r.touch.phase;
        // A touch that has already shown its final phase for a frame is dropped here.
        if (!r.pendingEnd && (p == TouchPhase::Ended || p == TouchPhase::Canceled)) continue;
        // Moves later in this frame measure their delta from this point.
        r.frameStart = r.touch.position;
        if (r.pendingEnd) {
            r.touch.phase = r.pendingPhase;
            r.touch.deltaPosition = r.pendingPosition - r.touch.position;
            r.touch.position = r.pendingPosition;
            r.pendingEnd = false;
        } else {
            r.touch.phase = TouchPhase::Stationary;
            r.touch.deltaPosition = Vector2::zero();
        }
        // Compacts in place: kept never exceeds i, so no unread record is overwritten and the
        // order survives.
        records_[static_cast<std::size_t>(kept++)] = r;
    }
    count_ = kept;
}

int TouchTracker::IndexOfDown(int finger) const {
    for (int i = 0; i < count_; ++i) {
        const Record& r = records_[static_cast<std::size_t>(i)];
        // A finger that lifts and lands again within one frame gets a second record, so the ending
        // one must not match.
        if (r.touch.fingerId == finger && !Ending(r)) return i;
    }
    return -1;
}

bool TouchTracker::Down(int finger, Vector2 at) {
    // A repeated down of a finger that is already down is a move.
    if (IndexOfDown(finger) >= 0) return Move(finger, at);
    if (count_ >= kMaxTouches) return false;
    Record r;
    r.touch.fingerId = finger;
    r.touch.position = at;
    r.touch.rawPosition = at;
    r.touch.deltaPosition = Vector2::zero();
    r.touch.phase = TouchPhase::Began;
    r.frameStart = at;
    r.primary = count_ == 0;
    records_[static_cast<std::size_t>(count_++)] = r;
    return true;
}

bool TouchTracker::Move(int finger, Vector2 at) {
    const int i = IndexOfDown(finger);
    if (i < 0) return false;
    Record& r = records_[static_cast<std::size_t>(i)];
    if (r.touch.phase == TouchPhase::Began) {
        r.touch.position = at;  // still Began; the movement shows from the next frame
        r.frameStart = at;
        return true;
    }
    r.touch.position = at;
    // Measured from the frame start, so several moves add up: x from 10 to 14 and then to 20 gives
    // 10, not 6.
    r.touch.deltaPosition = at - r.frameStart;
    if (r.touch.deltaPosition != Vector2::zero()) r.touch.phase = TouchPhase::Moved;
    return true;
}

bool TouchTracker::End(int finger, Vector2 at, TouchPhase phase, bool keepPosition) {
    const int i = IndexOfDown(finger);
    if (i < 0) return false;
    Record& r = records_[static_cast<std::size_t>(i)];
    if (keepPosition) at = r.touch.position;
    // Ending at once would hide Began, so the end waits in the pending fields until BeginFrame
    // applies it.
    if (r.touch.phase == TouchPhase::Began) {
        r.pendingEnd = true;
        r.pendingPhase = phase;
        r.pendingPosition = at;
        return true;
    }
    r.touch.position = at;
    r.touch.deltaPosition = at - r.frameStart;
    r.touch.phase = phase;
    return true;
}

bool TouchTracker::Up(int finger, Vector2 at) { return End(finger, at, TouchPhase::Ended, false); }
bool TouchTracker::Cancel(int finger) { return End(finger, {}, TouchPhase::Canceled, true); }

void TouchTracker::CancelAll() {
    for (int i = 0; i < count_; ++i) {
        const Record& r = records_[static_cast<std::size_t>(i)];
        // Cancel edits the record in place without removing it, so count_ and the index stay valid
        // during the loop.
        if (!Ending(r)) Cancel(r.touch.fingerId);
    }
}

bool TouchTracker::primaryDown() const {
    for (int i = 0; i < count_; ++i) {
        const Record& r = records_[static_cast<std::size_t>(i)];
        // A held-back end still shows Began, so it counts as down for this frame.
        if (r.primary) return r.pendingEnd || !Ending(r);
    }
    return false;
}

bool TouchTracker::PrimaryPosition(Vector2& out) const {
    for (int i = 0; i < count_; ++i) {
        const Record& r = records_[static_cast<std::size_t>(i)];
        if (r.primary) {
            out = r.touch.position;
            return true;
        }
    }
    return false;
}

}  // namespace engine
