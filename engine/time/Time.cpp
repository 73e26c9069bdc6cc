/*
 * Forwards each static call to the clock of the world that is current at that moment; the pointer
 * is looked up anew on each call and never kept. Getters go through the read-only lookup and
 * setters through the mutable one. The frame rate is the exception: it goes to the application and
 * works without a world.
 */
#include "engine/time/Time.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {
// Null when no world is current; each getter turns that into its own zero value, so callers need
// no check.
const Clock* Read() {
    const World* w = World::Current();
    return w != nullptr ? &w->clock() : nullptr;
}
Clock* Write() {
    World* w = World::Current();
    return w != nullptr ? &w->clock() : nullptr;
}
}  // namespace

float Time::deltaTime() { return Read() ? static_cast<float>(Read()->deltaTime()) : 0.0f; }
float Time::unscaledDeltaTime() { return Read() ? static_cast<float>(Read()->unscaledDeltaTime()) : 0.0f; }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return Read() ? Read()->time() : 0.0; }
float Time::unscaledTime() { return Read() ? static_cast<float>(Read()->unscaledTime()) : 0.0f; }
float Time::fixedTime() { return Read() ? static_cast<float>(Read()->fixedTime()) : 0.0f; }
float Time::fixedDeltaTime() { return Read() ? static_cast<float>(Read()->fixedDeltaTime()) : 0.0f; }
// Passes the value on as given, with no range check at this level.
void Time::SetFixedDeltaTime(float seconds) {
    if (Clock* c = Write()) c->SetFixedDeltaTime(seconds);
}
float Time::timeScale() { return Read() ? static_cast<float>(Read()->timeScale()) : 0.0f; }
void Time::SetTimeScale(float scale) {
    if (Clock* c = Write()) c->SetTimeScale(scale);
}
std::int64_t Time::frameCount() { return Read() ? Read()->frameCount() : 0; }
float Time::realtimeSinceStartup() { return Read() ? static_cast<float>(Read()->realtimeSinceStartup()) : 0.0f; }
bool Time::inFixedTimeStep() { return Read() ? Read()->inFixedTimeStep() : false; }
float Time::maximumDeltaTime() { return Read() ? static_cast<float>(Read()->maximumDeltaTime()) : 0.0f; }
void Time::SetMaximumDeltaTime(float seconds) {
    if (Clock* c = Write()) c->SetMaximumDeltaTime(seconds);
}
// One setting for the whole program: the application's.
int Time::targetFrameRate() { return Application::targetFrameRate(); }
void Time::SetTargetFrameRate(int fps) { Application::SetTargetFrameRate(fps); }

}  // namespace engine
