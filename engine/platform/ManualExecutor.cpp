/*
 * A queue drained by hand: posting appends under the mutex, and each run takes one job from the
 * front.
 */
#include "engine/platform/ManualExecutor.h"

namespace engine {

void ManualExecutor::Post(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
}

bool ManualExecutor::RunOne() {
    std::function<void()> job;
    {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) return false;
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    // Called with the mutex released, since a job may post another and would otherwise deadlock.
    job();
    return true;
}

int ManualExecutor::RunAll() {
    int n = 0;
    while (RunOne()) ++n;
    return n;
}

std::size_t ManualExecutor::pendingCount() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

}  // namespace engine
