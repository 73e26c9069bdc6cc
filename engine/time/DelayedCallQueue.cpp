#include "engine/time/DelayedCallQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CallbackGuard.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

void DelayedCallQueue::Add(MonoBehaviour& target, MethodId method, double delay, double repeatRate) {
    // A NaN due time sorts nowhere and stops the queue at it; an infinite one
    // never comes. Either is a fault of the caller, not a call to keep.
    if (!std::isfinite(delay) || !std::isfinite(repeatRate)) {
        Debug::LogError("Invoke " + TypeNameOf(target) + "." + target.MethodName(method) +
                        ": delay and repeat rate must be finite numbers; the call is not scheduled");
        return;
    }
    double now = world_.clock().time();
    Insert({Ref<MonoBehaviour>(target), &target, method, now + std::max(delay, 0.0), repeatRate, nextOrder_++});
}

void DelayedCallQueue::Insert(Call call) {
    auto at = std::upper_bound(calls_.begin(), calls_.end(), call, [](const Call& a, const Call& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    calls_.insert(at, call);
}

void DelayedCallQueue::Cancel(const MonoBehaviour& target, MethodId method) {
    std::erase_if(calls_, [&](const Call& c) { return c.identity == &target && c.target && c.method == method; });
}

void DelayedCallQueue::CancelAll(const MonoBehaviour& target) {
    std::erase_if(calls_, [&](const Call& c) { return c.identity == &target && c.target; });
}

bool DelayedCallQueue::IsPending(const MonoBehaviour& target, MethodId method) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.target.get() == &target && c.method == method; });
}

bool DelayedCallQueue::IsPending(const MonoBehaviour& target) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.target.get() == &target; });
}

void DelayedCallQueue::RunDue() {
    const double now = world_.clock().time();
    const std::uint64_t askedBefore = nextOrder_;
    std::size_t i = 0;
    while (i < calls_.size() && calls_[i].due <= now) {
        if (calls_[i].order >= askedBefore) {
            ++i;
            continue;
        }
        Call call = calls_[i];
        calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(i));
        MonoBehaviour* target = call.target.get();
        // Destroyed, or going at the end of this frame: dropped.
        if (target == nullptr || target->destroyPending() || target->gameObject().destroyPending()) continue;
        if (call.repeatRate > 0.0) {
            call.due += call.repeatRate;
            call.order = nextOrder_++;
            Insert(call);
        }
        target->CallMethod(call.method);
        // The call may have changed the queue; start over, skipping new calls.
        i = 0;
    }
}

}  // namespace engine
