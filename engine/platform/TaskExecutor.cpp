#include "engine/platform/TaskExecutor.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/ThreadPool.h"

namespace engine {
namespace {

std::atomic<TaskExecutor*> g_installed{nullptr};

ThreadPool& SharedPool() {
    // The queue must outlive the pool: the pool drains its jobs on exit and they may post.
    (void)MainThreadQueue::pendingCount();
    // One thread fewer than the cores (the main thread works too), between 2 and 8.
    static ThreadPool pool(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 2, 8));
    return pool;
}

}  // namespace

TaskExecutor& Tasks::executor() {
    if (TaskExecutor* e = g_installed.load(std::memory_order_acquire)) return *e;
    return SharedPool();
}

TaskExecutor& Tasks::workers() { return SharedPool(); }

void Tasks::SetExecutor(TaskExecutor* executor) { g_installed.store(executor, std::memory_order_release); }

ScopedTaskExecutor::ScopedTaskExecutor(TaskExecutor& executor) : previous_(g_installed.load()) {
    Tasks::SetExecutor(&executor);
}

ScopedTaskExecutor::~ScopedTaskExecutor() { Tasks::SetExecutor(previous_); }

}  // namespace engine
