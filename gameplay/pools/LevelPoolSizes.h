#pragma once
// How many pooled items a level's fight has out at once, worked out from its
// enemies as it loads. The game manager makes them before the fight (pools
// prewarmed, tween slots reserved), so that the fight's frames allocate nothing.
#include <cstddef>

namespace Vellmark {

class GameConfiguration;
class GameLevel;

struct LevelPoolSizes {
    // Enemy tracers in flight at once: every enemy of the level firing at the
    // spot the player fights its location from, each shot flying as long as a
    // miss from there does.
    std::size_t bullets = 0;
    // Impact effects of one surface showing at once: every shot of the level
    // landing on it within the time an effect stays out.
    std::size_t effectsPerSurface = 0;
    // Pending delayed calls: each impact effect's return and the level's others.
    std::size_t delayedCalls = 0;
    // Live tweens: one per tracer in flight, each enemy's turn and walk back to
    // its post, and the HUD's.
    int tweens = 0;

    static LevelPoolSizes Of(const GameLevel& level, const GameConfiguration* config);
};

}  // namespace Vellmark
