#pragma once
// The game's view of the input of the current world (World::Current()):
// virtual buttons and axes, mouse buttons and position, touches. Everything
// reads as "nothing pressed" when there is no world.
//
// Virtual buttons: "Fire1", "Fire2", "Fire3" are mouse buttons 0, 1 and 2;
// the primary touch holds mouse button 0 (see TouchTracker), so "Fire1" is
// fed by the left mouse button and the first finger alike. Axes:
// "Horizontal" and "Vertical", set by the input source; GetAxisRaw is the
// value as set, GetAxis eases toward it (InputState::kAxisSensitivity).
//
// Within one frame every edge is kept (ButtonState): a mouse press and
// release in one frame read down and up in that frame with held false. A
// touch keeps each phase for a frame (TouchTracker), so a finger tap shorter
// than a frame reads "Fire1" down and held in its frame and up in the next.
//
// Look names up once: `static const VirtualButton fire = Input::Button("Fire1");`
#include <string_view>

#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace engine {

class InputState;

struct VirtualButton {
    int index = -1;
    bool valid() const { return index >= 0; }
};

struct VirtualAxis {
    int index = -1;
    bool valid() const { return index >= 0; }
};

class Input {
public:
    // Unknown names are logged (once per name) and give an invalid handle,
    // which reads as never pressed / at rest.
    static VirtualButton Button(std::string_view name);
    static VirtualAxis Axis(std::string_view name);

    static bool GetButton(VirtualButton button);
    static bool GetButtonDown(VirtualButton button);
    static bool GetButtonUp(VirtualButton button);
    static bool GetButton(std::string_view name) { return GetButton(Button(name)); }
    static bool GetButtonDown(std::string_view name) { return GetButtonDown(Button(name)); }
    static bool GetButtonUp(std::string_view name) { return GetButtonUp(Button(name)); }

    static float GetAxis(VirtualAxis axis);
    static float GetAxisRaw(VirtualAxis axis);
    static float GetAxis(std::string_view name) { return GetAxis(Axis(name)); }
    static float GetAxisRaw(std::string_view name) { return GetAxisRaw(Axis(name)); }

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels from the bottom-left corner, z = 0.
    static Vector3 mousePosition();

    static int touchCount();
    // 0 <= index < touchCount(); otherwise logged, and a cancelled touch.
    static Touch GetTouch(int index);
    static bool touchSupported() { return true; }

private:
    static const InputState* State();
};

}  // namespace engine
