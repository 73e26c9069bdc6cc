#include "engine/time/RoutineScheduler.h"

#include <cmath>
#include <string>

#include "engine/core/CallbackGuard.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

// --- the coroutine's side -----------------------------------------------------

// Entering and leaving a sub-routine suspend back to RoutineScheduler::Resume,
// which resumes the next frame in a loop: handing over by returning the next
// handle would nest one call per sub-routine unless the compiler makes it a
// tail call, and long chains would overflow the stack.
void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.scheduler == nullptr) return;
    if (p.parent)
        p.scheduler->LeaveSubRoutine(p.slot, p.parent);
    else
        p.scheduler->MarkDone(p.slot);
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Rethrown into the one guard, which logs it; the routine then ends.
    InvokeGuardedAt([this] { return scheduler != nullptr ? scheduler->FaultPlace(slot) : std::string("routine"); },
                    [] { throw; });
    if (scheduler != nullptr) scheduler->Fault(slot);
}

void Routine::SubRoutineAwaiter::await_suspend(Handle parent) noexcept {
    Routine::promise_type& p = parent.promise();
    if (p.scheduler == nullptr || p.scheduler->StopRequested(p.slot)) return;
    p.scheduler->EnterSubRoutine(p.slot, child, parent);
}

bool RoutineHandle::running() const {
    World* w = World::Current();
    return w != nullptr && w->routines().IsRunning(*this);
}

// --- the scheduler ------------------------------------------------------------

RoutineScheduler::RoutineScheduler(World& world) : world_(world) {}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(MonoBehaviour& host, Routine routine, MethodId name) {
    const GameObject& go = host.gameObject();
    if (!routine.valid() || !go.activeInHierarchy() || host.destroyPending() || go.destroyPending()) return {};
    const SlotId id = entries_.Acquire();
    const std::uint32_t slot = id.index;
    Routine::Handle h = routine.Release();
    h.promise().scheduler = this;
    h.promise().slot = slot;
    Entry& e = entries_[slot];
    e.root = h;
    e.leaf = h;
    e.host = Ref<MonoBehaviour>(host);
    e.hostIdentity = &host;
    e.hostObject = &go;
    e.wait = Wait{};
    e.name = name;
    e.executing = false;
    e.stopRequested = false;
    e.faulted = false;
    e.done = false;
    e.handOff = false;
    ++running_;
    ++host.routineCount_;
    const RoutineHandle handle(id);
    Resume(slot);
    return handle;
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    Entry& e = entries_[slot];
    e.wait.kind = WaitKind::None;
    e.executing = true;
    Routine::Handle next = e.leaf;
    for (;;) {
        next.resume();
        // The step may have started routines: the list may have moved.
        Entry& now = entries_[slot];
        const bool goOn = now.handOff && !now.done && !now.stopRequested && !now.faulted;
        now.handOff = false;
        if (!goOn) break;
        next = now.leaf;  // a sub-routine began, or one ended and its parent goes on
    }
    Entry& after = entries_[slot];
    after.executing = false;
    if (after.done || after.stopRequested || after.faulted) Finish(slot);
}

void RoutineScheduler::Finish(std::uint32_t slot) {
    if (!entries_.IsLive(slot)) return;
    Entry& e = entries_[slot];
    Routine::Handle root = e.root;
    e.root = {};
    e.leaf = {};
    if (MonoBehaviour* host = e.host.get()) --host->routineCount_;
    e.host.reset();
    e.hostIdentity = nullptr;
    e.hostObject = nullptr;
    --running_;
    // Outstanding handles go stale before any frame destructor runs; those may
    // start routines, which may take this slot.
    entries_.Release(slot);
    // Destroying the root frame destroys the awaited sub-routines it holds.
    if (root) root.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Entry& e = entries_[handle.index()];
    if (e.executing)
        e.stopRequested = true;
    else
        Finish(handle.index());
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = entries_.Find(handle.id());
    return e != nullptr && !e->stopRequested && !e->faulted && !e->done;
}

void RoutineScheduler::StopAllHostedBy(const MonoBehaviour& host) {
    if (host.routineCount_ == 0) return;
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!entries_.IsLive(i) || e.hostIdentity != &host) continue;
        if (e.executing)
            e.stopRequested = true;
        else
            Finish(i);
    }
}

void RoutineScheduler::StopNamed(const MonoBehaviour& host, MethodId name) {
    if (host.routineCount_ == 0) return;
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!entries_.IsLive(i) || e.hostIdentity != &host || !(e.name == name)) continue;
        if (e.executing)
            e.stopRequested = true;
        else
            Finish(i);
    }
}

void RoutineScheduler::StopAllOnObject(const GameObject& object) {
    if (running_ == 0) return;
    bool any = false;
    for (int i = 0; i < object.componentCount() && !any; ++i)
        if (auto* b = dynamic_cast<const MonoBehaviour*>(&object.GetComponentAt(i))) any = b->routineCount_ > 0;
    if (!any) return;
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!entries_.IsLive(i) || e.hostObject != &object) continue;
        if (e.executing)
            e.stopRequested = true;
        else
            Finish(i);
    }
}

bool RoutineScheduler::BeginWait(std::uint32_t slot, const Wait& wait) {
    Entry& e = entries_[slot];
    if (e.stopRequested || e.faulted) return false;
    e.wait = wait;
    // As for delayed calls, a time to wait must be a finite number: NaN compares false with
    // every time and infinity never comes. The routine cannot be left unscheduled, so it
    // goes on as after a wait of 0 (next frame), with the caller's fault logged.
    if (!std::isfinite(wait.seconds)) {
        Debug::LogError(std::string(wait.kind == WaitKind::RealSeconds ? "WaitForSecondsRealtime" : "WaitForSeconds") +
                        " in " + FaultPlace(slot) + ": the time must be a finite number; waiting for the next frame");
        e.wait.kind = WaitKind::NextFrame;
        e.wait.seconds = 0.0f;
    }
    if (wait.kind == WaitKind::EndOfFrame) endOfFrameWaiting_ = true;
    const std::uint64_t frame = world_.frameSerial();
    e.frame = inEndOfFrame_ && wait.kind == WaitKind::EndOfFrame ? frame + 1 : frame;
    if (wait.kind == WaitKind::Seconds) e.due = world_.clock().time() + wait.seconds;
    if (wait.kind == WaitKind::RealSeconds) e.due = world_.clock().unscaledTime() + wait.seconds;
    return true;
}

void RoutineScheduler::EnterSubRoutine(std::uint32_t slot, Routine::Handle child, Routine::Handle parent) {
    Routine::promise_type& p = child.promise();
    p.scheduler = this;
    p.slot = slot;
    p.parent = parent;
    entries_[slot].leaf = child;
    entries_[slot].handOff = true;
}

void RoutineScheduler::LeaveSubRoutine(std::uint32_t slot, Routine::Handle parent) {
    Entry& e = entries_[slot];
    e.leaf = parent;
    e.handOff = !e.faulted && !e.stopRequested;
}

void RoutineScheduler::Fault(std::uint32_t slot) { entries_[slot].faulted = true; }

std::string RoutineScheduler::FaultPlace(std::uint32_t slot) const {
    return DescribeCallbackPlace(entries_[slot].host.get(), "routine");
}

bool RoutineScheduler::Ready(Entry& e, std::uint64_t frame, double now, double unscaledNow, std::uint32_t slot) {
    switch (e.wait.kind) {
        case WaitKind::NextFrame: return frame > e.frame;
        case WaitKind::Seconds: return frame > e.frame && now >= e.due;
        case WaitKind::RealSeconds: return frame > e.frame && unscaledNow >= e.due;
        case WaitKind::Routine: return !IsRunning(e.wait.awaited);
        case WaitKind::Condition: {
            if (frame <= e.frame) return false;
            bool ready = false;
            e.executing = true;  // the test may stop routines, this one included
            if (!InvokeGuardedAt([&] { return FaultPlace(slot); }, [&] { ready = e.wait.test(e.wait.context); }))
                Fault(slot);
            Entry& after = entries_[slot];
            after.executing = false;
            if (after.faulted || after.stopRequested) {
                Finish(slot);
                return false;
            }
            return ready;
        }
        case WaitKind::None:
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrame() {
    if (running_ == 0) return;
    const std::uint64_t frame = world_.frameSerial();
    const double now = world_.clock().time();
    const double unscaledNow = world_.clock().unscaledTime();
    // By index: steps may start routines (they wait at least a frame, or for
    // a handle, which is fine to notice in this same pass).
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!entries_.IsLive(i) || e.executing || e.wait.kind == WaitKind::None || e.wait.kind == WaitKind::EndOfFrame) continue;
        const MonoBehaviour* host = e.host.get();
        // Its host goes at the end of this frame: later callbacks skip it.
        if (host == nullptr || host->destroyPending() || host->gameObject().destroyPending()) continue;
        if (Ready(e, frame, now, unscaledNow, i)) Resume(i);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    if (running_ == 0 || !endOfFrameWaiting_) return;
    endOfFrameWaiting_ = false;  // set again by any wait left for a later frame
    const std::uint64_t frame = world_.frameSerial();
    inEndOfFrame_ = true;
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!entries_.IsLive(i) || e.wait.kind != WaitKind::EndOfFrame) continue;
        const MonoBehaviour* host = e.host.get();
        if (e.executing || e.frame > frame || host == nullptr || host->destroyPending() ||
            host->gameObject().destroyPending()) {
            endOfFrameWaiting_ = true;
            continue;
        }
        Resume(i);
    }
    inEndOfFrame_ = false;
}

void RoutineScheduler::Clear() {
    for (std::uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_.IsLive(i) && !entries_[i].executing) Finish(i);
}

}  // namespace engine
