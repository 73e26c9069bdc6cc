#pragma once
// Runs a world's timed routines: starts them (first step at once), resumes
// them at their waits in the frame, and stops them by handle or with their
// host. Stopping a routine that is running right now (from inside its own
// step, or from a routine it started) takes effect when it next suspends.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MethodId.h"
#include "engine/core/Ref.h"
#include "engine/core/SlotMap.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"

namespace engine {

class GameObject;
class MonoBehaviour;
class World;

class RoutineScheduler {
public:
    enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Condition, Routine };
    struct Wait {
        WaitKind kind = WaitKind::None;
        float seconds = 0.0f;
        bool (*test)(void*) = nullptr;
        void* context = nullptr;
        RoutineHandle awaited;
    };

    explicit RoutineScheduler(World& world);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Empty handle (and the routine dropped unrun) when the host's object is
    // inactive or going away.
    RoutineHandle Start(MonoBehaviour& host, Routine routine, MethodId name = MethodId());
    // Stops the host's routines started under this name.
    void StopNamed(const MonoBehaviour& host, MethodId name);
    void Stop(RoutineHandle handle);
    void StopAllHostedBy(const MonoBehaviour& host);
    void StopAllOnObject(const GameObject& object);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t runningCount() const { return running_; }

    // Frame phases.
    void ResumeFrame();
    void ResumeEndOfFrame();
    void Clear();

    // Used by the awaiters.
    bool BeginWait(std::uint32_t slot, const Wait& wait);
    bool StopRequested(std::uint32_t slot) const { return entries_[slot].stopRequested || entries_[slot].faulted; }
    // The running step suspends after either; Resume then runs the new leaf.
    void EnterSubRoutine(std::uint32_t slot, Routine::Handle child, Routine::Handle parent);
    // A sub-routine ended: its parent goes on unless the routine was stopped.
    void LeaveSubRoutine(std::uint32_t slot, Routine::Handle parent);
    void MarkDone(std::uint32_t slot) { entries_[slot].done = true; }
    // The step threw (already logged by the guard): the routine ends.
    void Fault(std::uint32_t slot);
    // Where a step of this routine runs, for the log: its host and "routine".
    std::string FaultPlace(std::uint32_t slot) const;

private:
    struct Entry {
        Routine::Handle root;
        Routine::Handle leaf;  // innermost running sub-routine
        Ref<MonoBehaviour> host;
        const MonoBehaviour* hostIdentity = nullptr;
        const GameObject* hostObject = nullptr;
        Wait wait;
        MethodId name;
        double due = 0.0;
        std::uint64_t frame = 0;  // frame in which the wait began
        bool executing = false;
        bool stopRequested = false;
        bool faulted = false;
        bool done = false;
        bool handOff = false;  // the step suspended to enter or leave a sub-routine
    };

    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    bool Ready(Entry& e, std::uint64_t frame, double now, double unscaledNow, std::uint32_t slot);

    World& world_;
    // Handles are checked against whichever world is current, and a handle kept in a
    // static outlives its world: generations are process-wide, so a handle of a world
    // that is gone never matches a routine of the next one.
    SlotMap<Entry, SlotGenerations::ProcessWide> entries_;
    std::size_t running_ = 0;
    bool inEndOfFrame_ = false;
    bool endOfFrameWaiting_ = false;  // some routine may wait for the end of a frame
};

}  // namespace engine
