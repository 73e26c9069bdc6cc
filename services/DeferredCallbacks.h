#pragma once
// Callbacks of a stand-in SDK, delivered on the main thread a number of frames after they
// were queued (at least one), as a real SDK's callbacks come back through its main-thread
// dispatcher. The queue runs in the Input phase, before Update. A callback queued while
// the queue runs waits for a later frame. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/System.h"

namespace engine {
class World;
}

namespace services {

class DeferredCallbacks final : public engine::System {
public:
    explicit DeferredCallbacks(engine::World& world);
    ~DeferredCallbacks() override;
    DeferredCallbacks(const DeferredCallbacks&) = delete;
    DeferredCallbacks& operator=(const DeferredCallbacks&) = delete;

    // Runs `callback` `frames` frames from now (1: the next frame).
    void After(int frames, std::function<void()> callback);
    int pending() const { return static_cast<int>(queue_.size()); }

    void Run(engine::FramePhase phase) override;

private:
    struct Item {
        std::int64_t dueFrame;
        std::uint64_t order;
        std::function<void()> callback;
    };
    engine::World& world_;
    std::vector<Item> queue_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace services
