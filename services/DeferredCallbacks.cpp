/*
 * Keeps callbacks with the frame they fall due and runs them from the world's Input phase. After()
 * stamps each with a due frame and a running number; Run() moves the due ones out, sorts them and
 * calls them.
 */
#include "services/DeferredCallbacks.h"

#include <algorithm>

#include "engine/core/CallbackGuard.h"
#include "engine/core/World.h"

namespace services {

DeferredCallbacks::DeferredCallbacks(engine::World& world) : world_(world) {
    world_.AddSystem(engine::FramePhase::Input, this);
}

DeferredCallbacks::~DeferredCallbacks() { world_.RemoveSystem(engine::FramePhase::Input, this); }

void DeferredCallbacks::After(int frames, std::function<void()> callback) {
    if (!callback) return;
    // The floor of one frame holds for zero and negative delays: After(0, f) at frame 10 falls due
    // at 11.
    const std::int64_t due = world_.clock().frameCount() + std::max(1, frames);
    queue_.push_back({due, nextOrder_++, std::move(callback)});
}

void DeferredCallbacks::Run(engine::FramePhase) {
    if (queue_.empty()) return;
    const std::int64_t now = world_.clock().frameCount();
    // Take what is due, oldest first; what the callbacks queue stays for later frames.
    std::vector<Item> due;
    for (std::size_t i = 0; i < queue_.size();) {
        if (queue_[i].dueFrame <= now) {
            due.push_back(std::move(queue_[i]));
            queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // std::sort is not stable, so the running number keeps callbacks due in the same frame in
    // queueing order.
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.dueFrame != b.dueFrame ? a.dueFrame < b.dueFrame : a.order < b.order;
    });
    for (auto& item : due) engine::InvokeGuarded(nullptr, "stand-in SDK callback", item.callback);
}

}  // namespace services
