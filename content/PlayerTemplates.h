#pragma once
// The template of the player character: the root with the walker, the
// navigation agent, collider, audio and trajectory line; the model child with
// its animator, bones, attachment points and ragdoll; the bow.
// The animator controllers are content/animators/player.json and bow.json.
#include "engine/core/Template.h"

namespace vellmark::content {

struct PlayerTemplates {
    engine::Template player;
};

// Registers them (once per process; again is harmless).
const PlayerTemplates& RegisterPlayerTemplates();

}  // namespace vellmark::content
