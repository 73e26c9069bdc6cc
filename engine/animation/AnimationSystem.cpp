/*
 * Steps the registered animation components in two frame phases and copes with lists that change
 * while they are walked. Removal only nulls an entry, so indices stay put during a run, and the
 * holes are squeezed out when the outermost run ends.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/LookAtConstraint.h"
#include "engine/core/World.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    animators_.reserve(64);
    clipPlayers_.reserve(16);
    constraints_.reserve(8);
    world_.AddSystem(FramePhase::Animation, this);
    world_.AddSystem(FramePhase::PostLateUpdate, this);
}

AnimationSystem::~AnimationSystem() {
    world_.RemoveSystem(FramePhase::Animation, this);
    world_.RemoveSystem(FramePhase::PostLateUpdate, this);
}

// Filters out nulled entries first, then components being destroyed, disabled or inactive.
template <class T>
static bool Runs(const T* c) {
    return c != nullptr && !c->goingAway() && c->isActiveAndEnabled();
}

void AnimationSystem::Run(FramePhase phase) {
    // Counts nesting, so an inner Run cannot compact a list an outer loop is indexing.
    ++running_;
    // This world's clock: another world may be the current one.
    const float dt = static_cast<float>(world_.clock().deltaTime());
    // By index and re-reading the size: a callback may add or destroy components.
    if (phase == FramePhase::Animation) {
        for (std::size_t i = 0; i < animators_.size(); ++i)
            if (Animator* a = animators_[i]; Runs(a)) a->AnimationUpdate(dt);
        // Clip players run after the animators, and one added by a callback is reached in this
        // same pass.
        for (std::size_t i = 0; i < clipPlayers_.size(); ++i)
            if (Animation* a = clipPlayers_[i]; Runs(a)) a->AnimationUpdate(dt);
    } else if (phase == FramePhase::PostLateUpdate) {
        for (std::size_t i = 0; i < constraints_.size(); ++i)
            if (LookAtConstraint* c = constraints_[i]; Runs(c)) c->Evaluate();
    }
    --running_;
    if (running_ == 0 && holes_) Compact();
}

void AnimationSystem::Compact() {
    auto drop = [](auto& list) { list.erase(std::remove(list.begin(), list.end(), nullptr), list.end()); };
    drop(animators_);
    drop(clipPlayers_);
    drop(constraints_);
    holes_ = false;
}

}  // namespace engine
