#pragma once
// Where input comes from: the window's devices, or a script in tests and the
// headless player. Polled once per frame in the Input phase; it appends what
// happened since the previous poll.
#include <cstdint>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

struct InputPoll {
    std::int64_t frame = 0;   // the world's frame count
    double time = 0.0;        // game time of this frame
    double unscaledTime = 0.0;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // `out` is reused from frame to frame: append, never keep a pointer into it.
    virtual void Poll(const InputPoll& poll, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
