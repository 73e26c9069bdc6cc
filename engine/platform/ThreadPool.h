#pragma once
// A fixed set of worker threads taking jobs first come, first served. On destruction the
// queued jobs are still run before the threads are joined, so no task is left hanging.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/TaskExecutor.h"

namespace engine {

class ThreadPool final : public TaskExecutor {
public:
    explicit ThreadPool(int threads);
    ~ThreadPool() override;
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void Post(std::function<void()> job) override;
    int threadCount() const { return static_cast<int>(threads_.size()); }

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
