#pragma once
// One change reported by an input source (a device or a script). Sources
// report what happened since the previous frame, in order; several changes of
// one button or finger may fall into one frame.
#include <cstdint>

#include "engine/math/Vector2.h"

namespace engine {

struct InputEvent {
    enum class Type : std::uint8_t {
        MouseMove,      // position
        MouseDown,      // button, position
        MouseUp,        // button, position
        TouchDown,      // id = finger, position
        TouchMove,      // id = finger, position
        TouchUp,        // id = finger, position
        TouchCancel,    // id = finger
        Axis,           // id = axis index (InputState::kHorizontal ...), value in -1..1
    };

    Type type = Type::MouseMove;
    int id = 0;  // mouse button, finger id or axis index
    Vector2 position;
    float value = 0.0f;

    static InputEvent MouseMove(Vector2 at) { return {Type::MouseMove, 0, at, 0.0f}; }
    static InputEvent MouseDown(int button, Vector2 at) { return {Type::MouseDown, button, at, 0.0f}; }
    static InputEvent MouseUp(int button, Vector2 at) { return {Type::MouseUp, button, at, 0.0f}; }
    static InputEvent TouchDown(int finger, Vector2 at) { return {Type::TouchDown, finger, at, 0.0f}; }
    static InputEvent TouchMove(int finger, Vector2 at) { return {Type::TouchMove, finger, at, 0.0f}; }
    static InputEvent TouchUp(int finger, Vector2 at) { return {Type::TouchUp, finger, at, 0.0f}; }
    static InputEvent TouchCancel(int finger) { return {Type::TouchCancel, finger, {}, 0.0f}; }
    static InputEvent Axis(int axis, float value) { return {Type::Axis, axis, {}, value}; }
};

}  // namespace engine
