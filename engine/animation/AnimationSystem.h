#pragma once
// Runs the world's animation components: animators and clip players in the
// animation phase (after navigation, before LateUpdate), look-at constraints
// after LateUpdate. One per World (World::Service); components add
// themselves when made and leave when destroyed.
#include <vector>

#include "engine/core/System.h"

namespace engine {

class World;
class Animator;
class Animation;
class LookAtConstraint;

class AnimationSystem final : public System {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Add(Animator& a) { animators_.push_back(&a); }
    void Remove(Animator& a) { Forget(animators_, &a); }
    void Add(Animation& a) { clipPlayers_.push_back(&a); }
    void Remove(Animation& a) { Forget(clipPlayers_, &a); }
    void Add(LookAtConstraint& c) { constraints_.push_back(&c); }
    void Remove(LookAtConstraint& c) { Forget(constraints_, &c); }

    void Run(FramePhase phase) override;

private:
    template <class T>
    void Forget(std::vector<T*>& list, T* item) {
        for (auto& p : list)
            if (p == item) {
                p = nullptr;
                holes_ = true;
            }
    }
    void Compact();

    World& world_;
    std::vector<Animator*> animators_;
    std::vector<Animation*> clipPlayers_;
    std::vector<LookAtConstraint*> constraints_;
    bool holes_ = false;
    int running_ = 0;
};

}  // namespace engine
