/*
 * Keeps two job lists in one static queue: posting appends to the first under the mutex, and a
 * pump swaps the lists and runs the second with the mutex released. A job can therefore post more
 * work without a deadlock.
 */
#include "engine/platform/MainThreadQueue.h"

#include <mutex>
#include <vector>

#include "engine/platform/GuardedCall.h"

namespace engine {
namespace {

// The mutex guards incoming; running and pumping are used without it, so they belong to the one
// thread that pumps.
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> incoming;
    std::vector<std::function<void()>> running;  // reused each pump, keeps its capacity
    bool pumping = false;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> job) {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.incoming.push_back(std::move(job));
}

int MainThreadQueue::Pump() {
    Queue& q = TheQueue();
    if (q.pumping) return 0;  // a job pumping again would run the list it is part of
    {
        std::lock_guard lock(q.mutex);
        if (q.incoming.empty()) return 0;
        // running is empty here, so incoming gets back an empty list with its capacity kept.
        q.running.swap(q.incoming);
    }
    q.pumping = true;
    int ran = 0;
    for (auto& job : q.running) {
        InvokeGuardedAt("main-thread queue", job);
        ++ran;
    }
    q.running.clear();
    q.pumping = false;
    return ran;
}

std::size_t MainThreadQueue::pendingCount() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.incoming.size();
}

void MainThreadQueue::Clear() {
    Queue& q = TheQueue();
    // Declared outside the locked block so that the dropped jobs are destroyed after the unlock.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.incoming);
    }
}

}  // namespace engine
