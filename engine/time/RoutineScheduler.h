#pragma once
// Runs a world's timed routines: starts them (first step at once), resumes
// them at their waits in the frame, and stops them by handle or with their host.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/time/RoutineHandle.h"

namespace engine {

class GameObject;
class MonoBehaviour;
class Routine;
class World;

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(MonoBehaviour& host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllHostedBy(const MonoBehaviour& host);
    void StopAllOnObject(const GameObject& object);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t runningCount() const { return running_; }

    // Frame phases.
    void ResumeFrame();
    void ResumeEndOfFrame();
    void Clear();

private:
    World& world_;
    std::size_t running_ = 0;
};

}  // namespace engine
