#pragma once
// Turns SDL's pointer, touch and key events into the engine's input events,
// in the engine's screen space (pixels from the bottom-left corner). Private
// to engine/window.
//
// - Mouse buttons left, right, middle are 0, 1, 2; the pointer moves the
//   mouse position. Mouse events SDL makes up from touches are dropped: the
//   touch itself already holds mouse button 0.
// - Fingers get small ids (1..TouchTracker::kMaxTouches) for as long as they
//   are down; SDL's own ids are 64-bit and arbitrary.
// - Left/right arrows and A/D make "Horizontal", up/down arrows and W/S
//   "Vertical": -1, 0 or 1, reported when it changes. Two keys of one
//   direction held together count once.
// - ReleaseKeys() forgets held keys (focus lost: their releases never come).
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/input/TouchTracker.h"

namespace engine {

// Events of the window waiting for the next poll of its input sources.
struct DeviceQueue {
    DeviceQueue() { events.reserve(256); }
    std::vector<InputEvent> events;
    bool open = true;  // false once the window is gone
};

class DeviceInput {
public:
    explicit DeviceInput(std::shared_ptr<DeviceQueue> queue) : queue_(std::move(queue)) {}

    // Translates one SDL event for a drawable of this size; window size is
    // what SDL's mouse coordinates are in (they differ on high-density screens).
    void Translate(const SDL_Event& e, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    void ReleaseKeys();

private:
    enum Key { kLeft, kRight, kUp, kDown, kKeyCount };
    void Push(const InputEvent& e) { queue_->events.push_back(e); }
    void Key(SDL_Keycode code, bool down);
    int FingerSlot(SDL_FingerID id, bool claim);

    std::shared_ptr<DeviceQueue> queue_;
    std::array<std::uint8_t, kKeyCount> held_{};  // bit per physical key (arrow, letter)
    std::array<SDL_FingerID, TouchTracker::kMaxTouches> fingers_{};
    std::array<bool, TouchTracker::kMaxTouches> fingerUsed_{};
};

// The InputSource handed to the InputSystem: drains the window's queue.
class DeviceInputSource final : public InputSource {
public:
    explicit DeviceInputSource(std::shared_ptr<DeviceQueue> queue) : queue_(std::move(queue)) {}
    void Poll(const InputPoll& poll, std::vector<InputEvent>& out) override;

private:
    std::shared_ptr<DeviceQueue> queue_;
};

}  // namespace engine
