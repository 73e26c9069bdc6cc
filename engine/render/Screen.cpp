/*
 * Reads and writes the ScreenState of the current world, looked up on every call. Without a world,
 * reads come from a constant default and writes are dropped, though a bad size is still logged.
 */
#include "engine/render/Screen.h"

#include <string>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
const ScreenState kDefault{};
const ScreenState& Current() {
    World* w = World::Current();
    return w != nullptr ? w->Service<ScreenState>() : kDefault;
}
}  // namespace

int Screen::width() { return Current().width; }
int Screen::height() { return Current().height; }
float Screen::dpi() { return Current().dpi; }

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) {
        Debug::LogError("Screen.SetResolution: refused " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    if (World* w = World::Current()) {
        ScreenState& s = w->Service<ScreenState>();
        s.width = width;
        s.height = height;
    }
}

void Screen::SetDpi(float dpi) {
    // Written as a negated comparison so that NaN is refused too; dpi < 0 would let it through.
    // Zero is accepted.
    if (!(dpi >= 0.0f)) return;
    if (World* w = World::Current()) w->Service<ScreenState>().dpi = dpi;
}

}  // namespace engine
