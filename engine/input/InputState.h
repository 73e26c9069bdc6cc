#pragma once
// What the player is doing with the input devices in the current frame:
// mouse buttons and position, touches, and the axes. Fed with the events of a
// frame between BeginFrame and EndFrame; read through `Input`.
//
// The primary touch (see TouchTracker) also holds mouse button 0 and moves the
// mouse position, so code reading the mouse works on a phone.
#include <array>

#include "engine/input/ButtonState.h"
#include "engine/input/InputEvent.h"
#include "engine/input/TouchTracker.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputState {
public:
    static constexpr int kMouseButtons = 3;
    enum AxisIndex { kHorizontal = 0, kVertical = 1, kAxisCount = 2 };
    // Feeds of a mouse button (ButtonState).
    enum Feed { kMouseFeed = 0, kTouchFeed = 1 };

    // Axis smoothing of GetAxis, in units per second (the keyboard defaults).
    static constexpr float kAxisSensitivity = 3.0f;
    static constexpr float kAxisGravity = 3.0f;

    void BeginFrame();
    // False when the event did not apply (unknown finger or button, too many touches).
    bool Apply(const InputEvent& event);
    // Advances the smoothed axes by one frame of unscaled time.
    void EndFrame(float unscaledDeltaTime);
    // Everything let go (focus lost): releases read as up in this frame.
    void ReleaseAll();

    // Out-of-range buttons read as a button never pressed.
    const ButtonState& mouseButton(int button) const;
    Vector2 mousePosition() const { return mousePosition_; }
    const TouchTracker& touches() const { return touches_; }
    float axisRaw(int axis) const;
    float axis(int axis) const;

private:
    void SyncPrimaryTouch();

    std::array<ButtonState, kMouseButtons> mouse_{};
    Vector2 mousePosition_;
    TouchTracker touches_;
    std::array<float, kAxisCount> axisRaw_{};
    std::array<float, kAxisCount> axis_{};
};

}  // namespace engine
