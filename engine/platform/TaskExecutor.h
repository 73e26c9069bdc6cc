#pragma once
// Where worker tasks run: the default thread pool, or a deterministic executor in tests.
#include <functional>
#include <utility>

namespace engine {

class TaskExecutor {
public:
    virtual ~TaskExecutor() = default;
    // Runs job some time later (or at once); may be called from any thread.
    virtual void Post(std::function<void()> job) = 0;
    // A helper of a call that waits for its own work before it returns and does whatever
    // no helper has taken itself (a tiled navigation build). Its outcome cannot depend on
    // when or on which thread it runs, so an executor that defers work for the sake of
    // repeatable timing may still hand it to worker threads. By default, as Post.
    virtual void PostHelper(std::function<void()> job) { Post(std::move(job)); }
};

class Tasks {
public:
    // The installed executor, else the shared pool (one worker thread fewer than the cores,
    // 2 to 8, made on first use).
    static TaskExecutor& executor();
    // The shared pool itself, whatever executor is installed.
    static TaskExecutor& workers();
    // nullptr goes back to the shared pool. The executor must outlive its use.
    static void SetExecutor(TaskExecutor* executor);
};

// Installs an executor for the life of a scope (a test), then restores the previous one.
class ScopedTaskExecutor {
public:
    explicit ScopedTaskExecutor(TaskExecutor& executor);
    ~ScopedTaskExecutor();
    ScopedTaskExecutor(const ScopedTaskExecutor&) = delete;
    ScopedTaskExecutor& operator=(const ScopedTaskExecutor&) = delete;

private:
    TaskExecutor* previous_;
};

}  // namespace engine
