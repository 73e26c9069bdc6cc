/*
 * Collects translated SDL events in a shared queue and hands them on in one batch. Translate sorts
 * each SDL event by type, converts pointer and touch positions to drawable pixels, and goes
 * through Key for axis changes and FingerSlot for touch numbers before it pushes.
 * DeviceInputSource holds the same DeviceQueue by shared_ptr, and its Poll moves the waiting
 * events out in arrival order.
 */
#include "engine/window/DeviceInput.h"

#include "engine/input/InputState.h"

namespace engine {

// Appends to out and leaves what is already there. Clearing the vector keeps its capacity, so the
// queue does not allocate again in a steady frame.
void DeviceInputSource::Poll(const InputPoll&, std::vector<InputEvent>& out) {
    out.insert(out.end(), queue_->events.begin(), queue_->events.end());
    queue_->events.clear();
}

// Looks for a slot already holding this id before taking a free one, so one finger never owns two.
// Returns the lowest free slot when claiming, or -1 when the id is unknown or all slots are taken.
int DeviceInput::FingerSlot(SDL_FingerID id, bool claim) {
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingerUsed_[i] && fingers_[i] == id) return static_cast<int>(i);
    if (!claim) return -1;
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = id;
            return static_cast<int>(i);
        }
    return -1;
}

// Works out both axes before and after changing one bit and pushes only a difference. With Left
// held (bits 1), pressing A gives 3 and horizontal stays -1, so nothing is pushed; releasing Left
// leaves 2, still -1. Left and Right together give 0.
void DeviceInput::Key(SDL_Keycode code, bool down) {
    int key = -1;
    std::uint8_t bit = 1;
    switch (code) {
        case SDLK_LEFT: key = kLeft; break;
        case SDLK_a: key = kLeft; bit = 2; break;
        case SDLK_RIGHT: key = kRight; break;
        case SDLK_d: key = kRight; bit = 2; break;
        case SDLK_UP: key = kUp; break;
        case SDLK_w: key = kUp; bit = 2; break;
        case SDLK_DOWN: key = kDown; break;
        case SDLK_s: key = kDown; bit = 2; break;
        default: return;
    }
    const float horizontal = static_cast<float>((held_[kRight] != 0) - (held_[kLeft] != 0));
    const float vertical = static_cast<float>((held_[kUp] != 0) - (held_[kDown] != 0));
    auto& h = held_[static_cast<std::size_t>(key)];
    h = down ? static_cast<std::uint8_t>(h | bit) : static_cast<std::uint8_t>(h & ~bit);
    const float newHorizontal = static_cast<float>((held_[kRight] != 0) - (held_[kLeft] != 0));
    const float newVertical = static_cast<float>((held_[kUp] != 0) - (held_[kDown] != 0));
    if (newHorizontal != horizontal) Push(InputEvent::Axis(InputState::kHorizontal, newHorizontal));
    if (newVertical != vertical) Push(InputEvent::Axis(InputState::kVertical, newVertical));
}

// After this, motion or release of a finger that was down finds no slot and is ignored until its
// next press.
void DeviceInput::ReleaseKeys() {
    held_.fill(0);
    fingerUsed_.fill(false);
}

void DeviceInput::Translate(const SDL_Event& e, int windowWidth, int windowHeight, int drawableWidth,
                            int drawableHeight) {
    // Drawable pixels per window unit, or 1 when the window has no size, which avoids a division
    // by zero. A window 800 wide with a drawable 1600 wide gives 2, so x = 10 becomes (10 + 0.5) *
    // 2 = 21.
    const float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
    // SDL counts from the top-left corner, pixel centres at +0.5.
    auto screen = [&](int x, int y) {
        return Vector2((static_cast<float>(x) + 0.5f) * sx, static_cast<float>(drawableHeight) - (static_cast<float>(y) + 0.5f) * sy);
    };
    auto button = [](Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            Push(InputEvent::MouseMove(screen(e.motion.x, e.motion.y)));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = button(e.button.button);
            if (b < 0) return;
            const Vector2 at = screen(e.button.x, e.button.y);
            Push(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(b, at) : InputEvent::MouseUp(b, at));
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a press may claim a slot; motion and release must find the one their press
            // took.
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) return;
            // Touch coordinates are fractions of the window, top-left origin.
            const Vector2 at(e.tfinger.x * static_cast<float>(drawableWidth),
                             (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight));
            const int finger = slot + 1;
            if (e.type == SDL_FINGERDOWN) Push(InputEvent::TouchDown(finger, at));
            else if (e.type == SDL_FINGERMOTION) Push(InputEvent::TouchMove(finger, at));
            else {
                Push(InputEvent::TouchUp(finger, at));
                // Frees the number for the next finger that goes down.
                fingerUsed_[static_cast<std::size_t>(slot)] = false;
            }
            return;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat == 0) Key(e.key.keysym.sym, true);
            return;
        case SDL_KEYUP:
            Key(e.key.keysym.sym, false);
            return;
        default:
            return;
    }
}

}  // namespace engine
