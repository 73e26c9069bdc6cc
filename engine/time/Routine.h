#pragma once
// A timed routine: a C++20 coroutine returning engine::Routine.
//
//   engine::Routine Flash(Light& light) {
//       light.SetEnabled(true);
//       co_await engine::WaitForSeconds(0.2f);
//       light.SetEnabled(false);
//   }
//   handle = StartCoroutine(Flash(light));
//
// Nothing runs until it is started on a host (MonoBehaviour::StartCoroutine)
// or awaited by a running routine (`co_await Sub();` runs Sub inline to its
// end; it stops with its parent). Frames come from RoutineFramePool.
// Parameters are copied into the frame, but a lambda's captures stay in the
// lambda object: write routines as member functions (they live with their
// object) or keep the lambda alive while its routine runs.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/time/RoutineFramePool.h"

namespace engine {

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        std::coroutine_handle<promise_type> parent;  // set while awaited as a sub-routine

        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFramePool::Free(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // The scheduler takes the frame over when the routine is started.
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a sub-routine runs it inline until it ends.
    struct SubRoutineAwaiter {
        Handle child;
        explicit SubRoutineAwaiter(Handle h) : child(h) {}
        SubRoutineAwaiter(SubRoutineAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        SubRoutineAwaiter(const SubRoutineAwaiter&) = delete;
        ~SubRoutineAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    SubRoutineAwaiter operator co_await() && noexcept { return SubRoutineAwaiter{Release()}; }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace engine
