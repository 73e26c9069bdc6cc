#pragma once
// The game in a window: draws every frame, feeds the mouse, touches and keys
// to the input system, writes a screenshot on request. Builds without the
// window backend say so and end with exit code 2.
#include <functional>

#include "RunOptions.h"

namespace engine {
class World;
}

namespace vellmark {

// Runs frames until `done` says so, the window is closed, or the screenshot
// is written; returns the exit code (0, or 2 when no window can open or the
// screenshot cannot be written).
// `beforeStep`, when set, runs before every frame (the scripted player).
int RunInWindow(engine::World& world, const RunOptions& options, const std::function<bool()>& done,
                const std::function<void()>& beforeStep = {});

}  // namespace vellmark
