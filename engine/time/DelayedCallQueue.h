#pragma once
// Methods called by name after a delay in game time (MonoBehaviour::Invoke).
// Calls fire in due order, ties in the order they were asked for. A call fires
// even while its object is inactive and is dropped once the behaviour is gone.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/MethodId.h"
#include "engine/core/Ref.h"

namespace engine {

class MonoBehaviour;
class World;

class DelayedCallQueue {
public:
    explicit DelayedCallQueue(World& world) : world_(world) {}

    // A delay or repeat rate that is not finite is a logged error; nothing is scheduled.
    void Add(MonoBehaviour& target, MethodId method, double delay, double repeatRate);
    void Cancel(const MonoBehaviour& target, MethodId method);
    void CancelAll(const MonoBehaviour& target);
    bool IsPending(const MonoBehaviour& target, MethodId method) const;
    bool IsPending(const MonoBehaviour& target) const;
    std::size_t size() const { return calls_.size(); }
    // Room for this many pending calls, made now (a level as it loads), so
    // that asking for calls up to that many allocates nothing. Never shrinks.
    void Reserve(std::size_t calls) { calls_.reserve(calls); }

    // Fires every call due by the current game time that was asked for before
    // this run began (a call asked for while firing waits for the next frame).
    void RunDue();

private:
    struct Call {
        Ref<MonoBehaviour> target;
        const MonoBehaviour* identity;  // for cancel matching only, never dereferenced
        MethodId method;
        double due;
        double repeatRate;
        std::uint64_t order;
    };
    void Insert(Call call);

    World& world_;
    std::vector<Call> calls_;  // sorted by (due, order)
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
