/*
 * Advances the scripted player by one update, then logs the level outcomes that have been added
 * since the previous call.
 */
#include "Autoplay.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Log.h"
#include "gameplay/autoplay/LevelOutcomes.h"
#include "gameplay/autoplay/ScriptedPlayer.h"

namespace vellmark {

struct Autoplay::Parts {
    Parts(engine::ScriptedInputSource& finger, std::uint32_t seed) : player(finger, seed) {}
    Vellmark::ScriptedPlayer player;
    Vellmark::LevelOutcomes outcomes;
    std::size_t reported = 0;
};

Autoplay::Autoplay(engine::World& world, std::uint32_t seed) {
    // The source is switched first because the player is constructed around this same finger.
    auto& finger = world.Service<engine::InputSystem>().UseSource<engine::ScriptedInputSource>();
    parts_ = std::make_unique<Parts>(finger, seed);
}

Autoplay::~Autoplay() = default;

void Autoplay::BeforeStep() {
    parts_->player.Update();
    parts_->outcomes.Watch();
    const auto& all = parts_->outcomes.outcomes();
    // reported is a cursor into a growing list: at 2 with three outcomes present, only index 2 is
    // logged.
    for (; parts_->reported < all.size(); ++parts_->reported)
        engine::Debug::Log("vellmark: " + Vellmark::LevelOutcomes::Describe(all[parts_->reported]));
}

}  // namespace vellmark
