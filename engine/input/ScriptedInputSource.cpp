/*
 * Plays a written list of input events back over successive polls. The writing calls move a
 * cursor, made of an anchor and a frame offset, and store each event with the cursor's place. Poll
 * counts frames, ties time anchors to frames as their time comes, and hands out the steps that are
 * due. Steps can be added while playback is under way.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

namespace engine {

// Anchor 0 has time 0, so the first poll ties it to frame 0 and offsets from it are plain frame
// numbers.
ScriptedInputSource::ScriptedInputSource(Pointer pointer) : pointer_(pointer) { anchors_.push_back({0.0, -1}); }

ScriptedInputSource& ScriptedInputSource::At(int frame) {
    cursorAnchor_ = 0;
    cursorOffset_ = std::max(frame, 0);
    return *this;
}

ScriptedInputSource& ScriptedInputSource::AtTime(double seconds) {
    // Each call adds an anchor whose frame is unknown (-1) until Poll reaches its time; steps
    // refer to it by index, which stays valid as the vector grows.
    anchors_.push_back({std::max(seconds, 0.0), -1});
    cursorAnchor_ = static_cast<int>(anchors_.size()) - 1;
    cursorOffset_ = 0;
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Hold(int frames) {
    cursorOffset_ += std::max(frames, 0);
    return *this;
}

Vector2& ScriptedInputSource::LastPosition(int finger) {
    for (auto& [f, p] : lastPositions_)
        if (f == finger) return p;
    lastPositions_.emplace_back(finger, Vector2::zero());
    return lastPositions_.back().second;
}

ScriptedInputSource& ScriptedInputSource::Add(const InputEvent& event) {
    steps_.push_back({cursorAnchor_, cursorOffset_, event, false});
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Press(Vector2 at, int finger) {
    LastPosition(finger) = at;
    return Add(pointer_ == Pointer::Touch ? InputEvent::TouchDown(finger, at) : InputEvent::MouseDown(finger, at));
}

ScriptedInputSource& ScriptedInputSource::MoveTo(Vector2 to, int frames, int finger) {
    frames = std::max(frames, 1);
    Vector2& last = LastPosition(finger);
    const Vector2 from = last;
    for (int i = 1; i <= frames; ++i) {
        ++cursorOffset_;
        // The last step uses the target itself, free of rounding. From x = 540 to 700 in 4 frames
        // the steps are 580, 620, 660 and 700.
        const Vector2 p = i == frames ? to : Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(frames));
        Add(pointer_ == Pointer::Touch ? InputEvent::TouchMove(finger, p) : InputEvent::MouseMove(p));
    }
    last = to;
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Release(int finger) {
    const Vector2 at = LastPosition(finger);
    return Add(pointer_ == Pointer::Touch ? InputEvent::TouchUp(finger, at) : InputEvent::MouseUp(finger, at));
}

ScriptedInputSource& ScriptedInputSource::Cancel(int finger) {
    if (pointer_ == Pointer::Touch) return Add(InputEvent::TouchCancel(finger));
    return Release(finger);
}

ScriptedInputSource& ScriptedInputSource::Tap(Vector2 at, int finger) { return Press(at, finger).Release(finger); }

ScriptedInputSource& ScriptedInputSource::SetAxis(int axis, float value) { return Add(InputEvent::Axis(axis, value)); }

void ScriptedInputSource::Poll(const InputPoll& poll, std::vector<InputEvent>& out) {
    if (polls_ == 0) startTime_ = poll.time;
    const std::int64_t frame = polls_++;
    // A small tolerance so a time written as a sum of frame steps lands on its frame.
    const double elapsed = poll.time - startTime_ + 1e-9;
    // An anchor keeps the first frame that reaches its time. If polling starts at time 2.0 in
    // steps of 0.1, an anchor at 0.5 gets frame 5, and a step 3 frames after it is due at frame 8.
    for (Anchor& a : anchors_)
        if (a.frame < 0 && a.time <= elapsed) a.frame = frame;

    bool allBefore = true;
    // Doesn't stop at a step that isn't due, since a later one may hang on an anchor that comes
    // sooner.
    for (std::size_t i = next_; i < steps_.size(); ++i) {
        Step& s = steps_[i];
        if (!s.delivered) {
            const Anchor& a = anchors_[static_cast<std::size_t>(s.anchor)];
            if (a.frame >= 0 && a.frame + s.offset <= frame) {
                out.push_back(s.event);
                s.delivered = true;
            }
        }
        // Moves next_ only past an unbroken run of delivered steps. If steps 0 and 2 are out but 1
        // is waiting, next_ stays at 1; once 1 goes out, it jumps to 3.
        if (allBefore && s.delivered)
            next_ = i + 1;
        else
            allBefore = false;
    }
}

}  // namespace engine
