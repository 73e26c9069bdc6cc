/*
 * Holds the enabled trails of one world and, at its Render phase, samples them all at the same
 * game time.
 */
#include "engine/render/TrailSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

TrailSystem::TrailSystem(World& world) : world_(world) {
    trails_.reserve(32);
    world_.AddSystem(FramePhase::Render, this);
}

TrailSystem::~TrailSystem() { world_.RemoveSystem(FramePhase::Render, this); }

void TrailSystem::Count() {
    // At least doubles the room, so making trails one by one rarely reallocates: at a capacity of
    // 32, the 33rd trail reserves max(33, 64) = 64.
    if (++made_ > trails_.capacity()) trails_.reserve(std::max(made_, 2 * trails_.capacity()));
}

void TrailSystem::Uncount() {
    if (made_ > 0) --made_;
}

void TrailSystem::Add(TrailRenderer& trail) {
    if (std::find(trails_.begin(), trails_.end(), &trail) == trails_.end()) trails_.push_back(&trail);
}

void TrailSystem::Remove(TrailRenderer& trail) {
    trails_.erase(std::remove(trails_.begin(), trails_.end(), &trail), trails_.end());
}

void TrailSystem::Run(FramePhase phase) {
    if (phase != FramePhase::Render) return;
    const double now = world_.clock().time();
    for (TrailRenderer* t : trails_) t->Sample(now);
}

}  // namespace engine
