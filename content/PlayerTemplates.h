#pragma once
// Templates of the player character: the player (root with the walker, the
// navigation agent, collider, audio and trajectory line; the model child with
// its animator, bones, attachment points and ragdoll; the bow), and the arrow.
// The animator controllers are content/animators/player.json and bow.json.
#include "engine/core/Template.h"

namespace vellmark::content {

struct PlayerTemplates {
    engine::Template player;
    // A placeholder arrow (a pooled item with a trail) until the weapons
    // bring the real one.
    engine::Template arrow;
};

// Registers them (once per process; again is harmless).
const PlayerTemplates& RegisterPlayerTemplates();

}  // namespace vellmark::content
