#include "engine/platform/TaskExecutor.h"

#include <atomic>

#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/ThreadPool.h"

namespace engine {
namespace {

std::atomic<TaskExecutor*> g_installed{nullptr};

ThreadPool& SharedPool() {
    // The queue must outlive the pool: the pool drains its jobs on exit and they may post.
    (void)MainThreadQueue::pendingCount();
    static ThreadPool pool(2);
    return pool;
}

}  // namespace

TaskExecutor& Tasks::executor() {
    if (TaskExecutor* e = g_installed.load(std::memory_order_acquire)) return *e;
    return SharedPool();
}

void Tasks::SetExecutor(TaskExecutor* executor) { g_installed.store(executor, std::memory_order_release); }

ScopedTaskExecutor::ScopedTaskExecutor(TaskExecutor& executor) : previous_(g_installed.load()) {
    Tasks::SetExecutor(&executor);
}

ScopedTaskExecutor::~ScopedTaskExecutor() { Tasks::SetExecutor(previous_); }

}  // namespace engine
