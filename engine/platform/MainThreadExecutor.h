#pragma once
// Runs "worker" jobs on the main thread, at the next pump of the main-thread queue (the start
// of the next frame), in posting order. A headless run with a fixed step uses it so that what
// background work finishes, and so every continuation, falls on the same frame every run:
// the game then replays exactly for a seed. Work stays asynchronous (never inline in Post),
// so callers see the same order of events as with a thread pool. Helpers of a call that
// waits for them (PostHelper) go to the worker threads: when they run changes nothing.
#include <functional>

#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/TaskExecutor.h"

namespace engine {

class MainThreadExecutor final : public TaskExecutor {
public:
    void Post(std::function<void()> job) override { MainThreadQueue::Post(std::move(job)); }
    void PostHelper(std::function<void()> job) override { Tasks::workers().Post(std::move(job)); }
};

}  // namespace engine
