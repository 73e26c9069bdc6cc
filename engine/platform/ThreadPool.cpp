/*
 * Post appends jobs to a queue and the worker threads each loop in Work, taking from its front.
 * The mutex guards the queue and the stop flag, and the condition variable wakes sleeping workers.
 */
#include "engine/platform/ThreadPool.h"


#include "engine/platform/GuardedCall.h"

namespace engine {

ThreadPool::ThreadPool(int threads) {
    if (threads < 1) threads = 1;
    threads_.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker between testing the condition and falling asleep cannot
        // miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void ThreadPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping and drained
            // Moved out so the job runs unlocked and may itself call Post without deadlock.
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Tasks catch their own failures; this only guards against a bare job throwing.
        InvokeGuardedAt("worker thread", job);
    }
}

}  // namespace engine
