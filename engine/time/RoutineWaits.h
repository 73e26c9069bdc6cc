#pragma once
// What a timed routine can wait for:
//   co_await WaitForSeconds(s);        game time (scaled); s <= 0 means the next frame, and
//                                      s not a finite number too, with an error logged
//   co_await WaitForSecondsRealtime(s);
//   co_await NextFrame();              resumes in the next frame's routine phase
//   co_await WaitForEndOfFrame();      after rendering, before deferred destruction
//   co_await WaitUntil(pred);          pred tested at once, then once a frame
//   co_await WaitWhile(pred);
//   co_await handle;                   another routine's end (at once if it has ended)
//   co_await Sub();                    a sub-routine, inline (see Routine.h)
// None of them allocates: the predicate lives in the routine's own frame.
#include <cmath>
#include <coroutine>
#include <utility>

#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"
#include "engine/time/RoutineScheduler.h"

namespace engine {

namespace detail {
// Shared by the awaiters: registers the wait unless the routine was asked to
// stop, in which case it only suspends (and is ended by the scheduler).
inline bool SuspendFor(Routine::Handle h, RoutineScheduler::Wait wait) {
    Routine::promise_type& p = h.promise();
    return p.scheduler->BeginWait(p.slot, wait);
}
}  // namespace detail

// Game time (scaled) or real time, by kind.
template <RoutineScheduler::WaitKind kKind>
struct SecondsWait {
    explicit SecondsWait(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        RoutineScheduler::Wait w;
        // A time that is not a finite number keeps its kind: the scheduler refuses it by name.
        w.kind = seconds > 0.0f || !std::isfinite(seconds) ? kKind : RoutineScheduler::WaitKind::NextFrame;
        w.seconds = seconds;
        detail::SuspendFor(h, w);
    }
    void await_resume() const noexcept {}
};
using WaitForSeconds = SecondsWait<RoutineScheduler::WaitKind::Seconds>;
using WaitForSecondsRealtime = SecondsWait<RoutineScheduler::WaitKind::RealSeconds>;

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        RoutineScheduler::Wait w;
        w.kind = RoutineScheduler::WaitKind::NextFrame;
        detail::SuspendFor(h, w);
    }
    void await_resume() const noexcept {}
};
using WaitForNextFrame = NextFrame;

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        RoutineScheduler::Wait w;
        w.kind = RoutineScheduler::WaitKind::EndOfFrame;
        detail::SuspendFor(h, w);
    }
    void await_resume() const noexcept {}
};

template <class Predicate, bool kWhile>
struct PredicateWait {
    explicit PredicateWait(Predicate p) : predicate(std::move(p)) {}
    Predicate predicate;
    static bool Test(void* self) {
        bool v = static_cast<bool>(static_cast<PredicateWait*>(self)->predicate());
        return kWhile ? !v : v;
    }
    bool await_ready() const noexcept { return false; }
    // Tested at once: already true goes on without waiting.
    bool await_suspend(Routine::Handle h) {
        Routine::promise_type& p = h.promise();
        if (!p.scheduler->StopRequested(p.slot) && Test(this)) return false;
        RoutineScheduler::Wait w;
        w.kind = RoutineScheduler::WaitKind::Condition;
        w.test = &PredicateWait::Test;
        w.context = this;
        detail::SuspendFor(h, w);
        return true;
    }
    void await_resume() const noexcept {}
};

template <class Predicate>
struct WaitUntil : PredicateWait<Predicate, false> {
    explicit WaitUntil(Predicate p) : PredicateWait<Predicate, false>(std::move(p)) {}
};
template <class Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;

template <class Predicate>
struct WaitWhile : PredicateWait<Predicate, true> {
    explicit WaitWhile(Predicate p) : PredicateWait<Predicate, true>(std::move(p)) {}
};
template <class Predicate>
WaitWhile(Predicate) -> WaitWhile<Predicate>;

struct RoutineHandleAwaiter {
    RoutineHandle awaited;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const {
        Routine::promise_type& p = h.promise();
        if (!p.scheduler->StopRequested(p.slot) && !p.scheduler->IsRunning(awaited)) return false;
        RoutineScheduler::Wait w;
        w.kind = RoutineScheduler::WaitKind::Routine;
        w.awaited = awaited;
        detail::SuspendFor(h, w);
        return true;
    }
    void await_resume() const noexcept {}
};

inline RoutineHandleAwaiter operator co_await(RoutineHandle handle) noexcept { return RoutineHandleAwaiter{handle}; }

}  // namespace engine
