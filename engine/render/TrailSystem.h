#pragma once
// Samples the trails of a world at its Render phase. A world service, made
// when the first trail is made. Every trail counts itself in while it exists,
// so the list of enabled ones always has room for all of them: enabling a
// trail (a pooled tracer fired) allocates nothing in the frame.
#include <cstddef>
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

    // A trail was made / is going (its constructor and destructor).
    void Count();
    void Uncount();
    void Add(TrailRenderer& trail);
    void Remove(TrailRenderer& trail);
    void Run(FramePhase phase) override;

private:
    World& world_;
    std::vector<TrailRenderer*> trails_;  // enabled trails on active objects
    std::size_t made_ = 0;               // trails that exist, enabled or not
};

}  // namespace engine
