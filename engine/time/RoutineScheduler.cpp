#include "engine/time/RoutineScheduler.h"

#include "engine/core/World.h"

namespace engine {

RoutineScheduler::RoutineScheduler(World& world) : world_(world) {}
RoutineScheduler::~RoutineScheduler() = default;
void RoutineScheduler::Stop(RoutineHandle) {}
void RoutineScheduler::StopAllHostedBy(const MonoBehaviour&) {}
void RoutineScheduler::StopAllOnObject(const GameObject&) {}
bool RoutineScheduler::IsRunning(RoutineHandle) const { return false; }
void RoutineScheduler::ResumeFrame() {}
void RoutineScheduler::ResumeEndOfFrame() {}
void RoutineScheduler::Clear() {}

}  // namespace engine
