#pragma once
// Samples the trails of a world at its Render phase. A world service, made
// when the first trail is enabled.
#include <vector>

#include "engine/core/System.h"

namespace engine {

class TrailRenderer;
class World;

class TrailSystem final : public System {
public:
    explicit TrailSystem(World& world);
    ~TrailSystem() override;
    TrailSystem(const TrailSystem&) = delete;
    TrailSystem& operator=(const TrailSystem&) = delete;

    void Add(TrailRenderer& trail);
    void Remove(TrailRenderer& trail);
    void Run(FramePhase phase) override;

private:
    World& world_;
    std::vector<TrailRenderer*> trails_;  // enabled trails on active objects
};

}  // namespace engine
