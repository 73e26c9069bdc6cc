#pragma once
// Work on a worker thread with continuations on a worker or on the main thread:
//
//   Task::Run([] { return BuildCards(); })
//       .ContinueOnMainThread([this](const TaskOf<Cards>& t) {
//           if (t.IsFaulted()) { ...t.error()... return; }
//           Show(t.Result());
//       });
//
// A failure (an exception thrown by the work) completes the task as faulted and is
// delivered to its continuations; one that nobody looked at is logged when the last
// handle goes. Run uses Tasks::executor(); main-thread continuations run at the next
// MainThreadQueue::Pump().
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/TaskExecutor.h"

namespace engine {

template <class T>
class TaskOf;
using Task = TaskOf<void>;

namespace task_detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct State {
    std::mutex mutex;
    std::condition_variable completed;
    bool done = false;
    bool observed = false;
    std::optional<Stored<T>> value;
    std::exception_ptr error;
    std::string message;
    std::vector<std::function<void()>> continuations;

    ~State() {
        if (error && !observed) Debug::LogException("unobserved task", message);
    }

    void Finish(std::optional<Stored<T>> result, std::exception_ptr failure, std::string failureMessage) {
        std::vector<std::function<void()>> next;
        {
            std::lock_guard lock(mutex);
            value = std::move(result);
            error = std::move(failure);
            message = std::move(failureMessage);
            done = true;
            next.swap(continuations);
        }
        completed.notify_all();
        for (auto& c : next) c();
    }

    void OnDone(std::function<void()> c) {
        {
            std::lock_guard lock(mutex);
            observed = true;  // the continuation receives any failure
            if (!done) {
                continuations.push_back(std::move(c));
                return;
            }
        }
        c();
    }
};

// Runs fn(args...) and completes state with its value or its failure.
template <class R, class F, class... A>
void Fulfil(State<R>& state, F& fn, A&&... args) {
    try {
        if constexpr (std::is_void_v<R>) {
            fn(std::forward<A>(args)...);
            state.Finish(std::monostate{}, nullptr, {});
        } else {
            state.Finish(fn(std::forward<A>(args)...), nullptr, {});
        }
    } catch (const std::exception& e) {
        state.Finish(std::nullopt, std::current_exception(), e.what());
    } catch (...) {
        state.Finish(std::nullopt, std::current_exception(), "unknown exception");
    }
}

}  // namespace task_detail

template <class T>
class TaskOf {
public:
    TaskOf() = default;

    // Starts fn() on the worker executor; the task's type is what fn returns.
    template <class F>
    static auto Run(F fn) -> TaskOf<std::invoke_result_t<F&>> {
        using R = std::invoke_result_t<F&>;
        auto state = std::make_shared<task_detail::State<R>>();
        Tasks::executor().Post([state, fn = std::move(fn)]() mutable { task_detail::Fulfil<R>(*state, fn); });
        return TaskOf<R>(state);
    }

    // An already completed task.
    static TaskOf FromResult(task_detail::Stored<T> value = {}) {
        auto state = std::make_shared<task_detail::State<T>>();
        state->Finish(std::move(value), nullptr, {});
        return TaskOf(state);
    }

    // When this task ends (well or not), runs fn(task) on the worker executor.
    template <class F>
    auto ContinueWith(F fn) const {
        return Continue(std::move(fn), [](std::function<void()> job) { Tasks::executor().Post(std::move(job)); });
    }
    // When this task ends (well or not), runs fn(task) on the main thread at the next pump.
    template <class F>
    auto ContinueOnMainThread(F fn) const {
        return Continue(std::move(fn), [](std::function<void()> job) { MainThreadQueue::Post(std::move(job)); });
    }

    bool valid() const { return state_ != nullptr; }
    bool IsCompleted() const { return Read([](auto& s) { return s.done; }, false); }
    bool IsFaulted() const { return Read([](auto& s) { return s.done && s.error != nullptr; }); }
    bool IsCompletedSuccessfully() const { return Read([](auto& s) { return s.done && s.error == nullptr; }); }
    // The failure's message; empty when none.
    std::string error() const { return Read([](auto& s) { return s.message; }); }
    std::exception_ptr exception() const { return Read([](auto& s) { return s.error; }); }

    // Blocks until done. Never on the main thread for a task that needs a main-thread pump.
    void Wait() const {
        if (!state_) return;
        std::unique_lock lock(state_->mutex);
        state_->completed.wait(lock, [this] { return state_->done; });
    }

    // The value of a completed task (waits if needed); a faulted task rethrows its failure.
    template <class U = T>
        requires(!std::is_void_v<U>)
    const U& Result() const {
        Wait();
        std::lock_guard lock(state_->mutex);
        state_->observed = true;
        if (state_->error) std::rethrow_exception(state_->error);
        return *state_->value;
    }

private:
    template <class>
    friend class TaskOf;

    explicit TaskOf(std::shared_ptr<task_detail::State<T>> state) : state_(std::move(state)) {}

    // Reads under the lock; asking about the outcome counts as looking at a failure.
    template <class F>
    auto Read(F f, bool observes = true) const {
        using R = decltype(f(*state_));
        if (!state_) return R{};
        std::lock_guard lock(state_->mutex);
        if (observes) state_->observed = true;
        return f(*state_);
    }

    template <class F, class Post>
    auto Continue(F fn, Post post) const -> TaskOf<std::invoke_result_t<F&, const TaskOf&>> {
        using R = std::invoke_result_t<F&, const TaskOf&>;
        auto next = std::make_shared<task_detail::State<R>>();
        if (!state_) return TaskOf<R>(next);  // an empty task never completes
        auto source = state_;
        source->OnDone([source, next, fn = std::move(fn), post]() mutable {
            post([source, next, fn = std::move(fn)]() mutable {
                TaskOf self(source);
                task_detail::Fulfil<R>(*next, fn, static_cast<const TaskOf&>(self));
            });
        });
        return TaskOf<R>(next);
    }

    std::shared_ptr<task_detail::State<T>> state_;
};

}  // namespace engine
