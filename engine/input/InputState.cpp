/*
 * Turns a frame's events into button, pointer, touch and axis state. BeginFrame clears the old
 * edges, Apply takes events one by one, and EndFrame then eases the smoothed axes toward their raw
 * values. After each change to the touches, the primary one is copied onto mouse button 0 and the
 * mouse position.
 */
#include "engine/input/InputState.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {
const ButtonState kNeverPressed{};
}

void InputState::BeginFrame() {
    for (ButtonState& b : mouse_) b.BeginFrame();
    touches_.BeginFrame();
    // Comes after both BeginFrame calls: if the primary touch is no longer down, the resulting up
    // edge belongs to the new frame and isn't cleared with the old ones.
    SyncPrimaryTouch();
}

// Can run after every touch event, since ButtonState ignores repeated presses and releases. The
// touch has its own feed, so lifting the finger doesn't let go of a button the mouse still holds.
void InputState::SyncPrimaryTouch() {
    if (touches_.primaryDown())
        mouse_[0].Press(kTouchFeed);
    else
        mouse_[0].Release(kTouchFeed);
    Vector2 p;
    if (touches_.PrimaryPosition(p)) mousePosition_ = p;
}

bool InputState::Apply(const InputEvent& e) {
    const bool mouseButton = e.id >= 0 && e.id < kMouseButtons;
    bool applied = true;
    switch (e.type) {
        case InputEvent::Type::MouseMove:
            mousePosition_ = e.position;
            return true;
        case InputEvent::Type::MouseDown:
            if (!mouseButton) return false;
            mousePosition_ = e.position;
            mouse_[static_cast<std::size_t>(e.id)].Press(kMouseFeed);
            return true;
        case InputEvent::Type::MouseUp:
            if (!mouseButton) return false;
            mousePosition_ = e.position;
            mouse_[static_cast<std::size_t>(e.id)].Release(kMouseFeed);
            return true;
        case InputEvent::Type::TouchDown:
            applied = touches_.Down(e.id, e.position);
            break;
        case InputEvent::Type::TouchMove:
            applied = touches_.Move(e.id, e.position);
            break;
        case InputEvent::Type::TouchUp:
            applied = touches_.Up(e.id, e.position);
            break;
        case InputEvent::Type::TouchCancel:
            applied = touches_.Cancel(e.id);
            break;
        case InputEvent::Type::Axis:
            if (e.id < 0 || e.id >= kAxisCount) return false;
            // NaN reads as rest.
            axisRaw_[static_cast<std::size_t>(e.id)] = e.value == e.value ? Mathf::Clamp(e.value, -1.0f, 1.0f) : 0.0f;
            return true;
    }
    // Only touch events get here; mouse and axis events have returned above.
    SyncPrimaryTouch();
    return applied;
}

void InputState::EndFrame(float dt) {
    // Written as a negation so that NaN is turned away too, along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    for (std::size_t i = 0; i < axis_.size(); ++i) {
        const float target = axisRaw_[i];
        float v = axis_[i];
        // Snap: turning the other way starts from rest.
        if ((target > 0.0f && v < 0.0f) || (target < 0.0f && v > 0.0f)) v = 0.0f;
        const float rate = target != 0.0f ? kAxisSensitivity : kAxisGravity;
        // With a rate of 3 and dt of 0.1, an axis going from 0 to 1 reads 0.3, 0.6, 0.9 and then
        // 1, as MoveTowards stops at the target.
        axis_[i] = Mathf::MoveTowards(v, target, rate * dt);
    }
}

void InputState::ReleaseAll() {
    for (ButtonState& b : mouse_) b.ReleaseAll();
    touches_.CancelAll();
    // Only the raw values drop at once; the smoothed ones ease back to 0 in the following EndFrame
    // calls.
    axisRaw_.fill(0.0f);
    SyncPrimaryTouch();
}

const ButtonState& InputState::mouseButton(int button) const {
    if (button < 0 || button >= kMouseButtons) return kNeverPressed;
    return mouse_[static_cast<std::size_t>(button)];
}

float InputState::axisRaw(int a) const { return a >= 0 && a < kAxisCount ? axisRaw_[static_cast<std::size_t>(a)] : 0.0f; }
float InputState::axis(int a) const { return a >= 0 && a < kAxisCount ? axis_[static_cast<std::size_t>(a)] : 0.0f; }

}  // namespace engine
