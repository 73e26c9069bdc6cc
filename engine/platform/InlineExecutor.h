#pragma once
// Runs every job at once on the posting thread: worker tasks become deterministic and
// single-threaded (tests; main-thread continuations still wait for the queue's pump).
#include "engine/platform/TaskExecutor.h"

namespace engine {

class InlineExecutor final : public TaskExecutor {
public:
    void Post(std::function<void()> job) override { job(); }
};

}  // namespace engine
