/*
 * Keeps the play state as a start time plus the seconds gathered before a pause, so nothing has to
 * tick each frame. Elapsed() works out the position from the world clock when asked, and
 * isPlaying() and time() build on it. A non-looping system that has run out keeps State::Playing;
 * only isPlaying() shows that it has ended. Play, Stop, Pause and Clear apply a lambda to this
 * system and, if wanted, to those below it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Visits a parent before its children and goes on through objects without a system, so deeper ones
// are still reached.
template <class F>
void VisitTree(Transform& t, F& f) {
    if (ParticleSystem* ps = t.gameObject().GetComponent<ParticleSystem>()) f(*ps);
    for (int i = 0; i < t.childCount(); ++i) VisitTree(*t.GetChild(i), f);
}
}  // namespace

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    Transform& t = transform();
    auto others = [&](ParticleSystem& ps) {
        if (&ps != this) f(ps);
    };
    for (int i = 0; i < t.childCount(); ++i) VisitTree(*t.GetChild(i), others);
}

double ParticleSystem::Now() const { return gameObject().world().clock().time(); }

double ParticleSystem::Elapsed() const {
    if (state_ == State::Paused) return pausedElapsed_;
    if (state_ != State::Playing) return 0.0;
    // Only the time since startTime_ is scaled; pausedElapsed_ already is. Paused at 2, resumed at
    // clock 10 with speed 2, it reads 2 + 1.5 * 2 = 5 at clock 11.5.
    return pausedElapsed_ + (Now() - startTime_) * static_cast<double>(main_.simulationSpeed);
}

bool ParticleSystem::isPlaying() const {
    if (state_ != State::Playing) return false;
    return main_.loop || Elapsed() < static_cast<double>(main_.duration);
}

float ParticleSystem::time() const {
    const double e = Elapsed();
    const double d = static_cast<double>(main_.duration);
    // Guards the fmod below, which gives NaN for a zero divisor. When looping, 12 seconds of a 5
    // second cycle read as 2.
    if (d <= 0.0) return 0.0f;
    if (main_.loop) return static_cast<float>(std::fmod(e, d));
    return static_cast<float>(std::min(e, d));
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // Resuming keeps pausedElapsed_ and restarts the clock from now, so the time spent paused
        // is not counted and playCount_ stays as it is.
        if (ps.state_ == State::Paused) {
            ps.state_ = State::Playing;
            ps.startTime_ = ps.Now();
            return;
        }
        // A non-looping system that has run out gets past this check and starts again from zero.
        if (ps.isPlaying()) return;
        ps.state_ = State::Playing;
        ps.startTime_ = ps.Now();
        ps.pausedElapsed_ = 0.0;
        ++ps.playCount_;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ps.state_ = State::Stopped;
        ps.pausedElapsed_ = 0.0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (!ps.isPlaying()) return;
        // Must be read before the state changes, since Elapsed() returns the old pausedElapsed_
        // once paused.
        ps.pausedElapsed_ = ps.Elapsed();
        ps.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particleCount_ = 0; });
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // The count is capped before the addition so that a huge one does not overflow the sum: with a
    // cap of 1000 and 900 shown, INT_MAX becomes 1000, the sum 1900 and the result 1000.
    particleCount_ = std::min(main_.maxParticles, particleCount_ + std::min(count, main_.maxParticles));
}

void ParticleSystem::OnEnable() {
    if (!main_.playOnAwake) return;
    // Without the stop, Play would leave a running system untouched and merely resume a paused
    // one.
    Stop(false);
    Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false);
    Clear(false);
}

}  // namespace engine
