#pragma once
// One finger on the screen as seen in the current frame. Positions are in
// pixels from the bottom-left corner of the screen.
#include "engine/input/TouchPhase.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Touch {
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame (zero in the frame it began).
    Vector2 deltaPosition;
    // Where it first went down.
    Vector2 rawPosition;
    TouchPhase phase = TouchPhase::Canceled;
    int tapCount = 1;
};

}  // namespace engine
