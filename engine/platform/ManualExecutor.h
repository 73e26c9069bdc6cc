#pragma once
// Holds posted jobs until the test runs them, in posting order, on the test's thread.
#include <cstddef>
#include <deque>
#include <mutex>

#include "engine/platform/TaskExecutor.h"

namespace engine {

class ManualExecutor final : public TaskExecutor {
public:
    void Post(std::function<void()> job) override;
    // Runs the oldest job; false when there was none.
    bool RunOne();
    // Runs jobs until none is left, including those posted meanwhile; returns how many ran.
    int RunAll();
    std::size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
};

}  // namespace engine
