/*
 * Runs timed bursts of particles and raises events as they arrive. Play resets the clock and the
 * burst flags, and Update then ages the particles, removes those that reach their lifetime and
 * calls EmitDue for bursts that have come due. Ageing comes before emission, so a new particle
 * starts at age zero.
 */
#include "engine/ui/UIParticleEmitter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

void UIParticleEmitter::OnEnable() {
    if (playOnEnable) Play();
}

void UIParticleEmitter::OnDisable() { Stop(true); }

void UIParticleEmitter::Play() {
    particles_.clear();
    particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
    burstDone_.assign(bursts.size(), false);
    clock_ = 0.0f;
    arrived_ = 0;
    playing_ = true;
    EmitDue();  // bursts at time 0 leave at once
}

void UIParticleEmitter::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

Vector3 UIParticleEmitter::Target() const {
    // Read afresh on each call, so particles in flight follow a moving attractor; without one they
    // stay at the emitter.
    const Transform* t = attractor_.get();
    return t != nullptr ? t->position() : transform().position();
}

Vector3 UIParticleEmitter::ParticlePosition(int index) const {
    const Particle& p = particles_[static_cast<std::size_t>(index)];
    // A lifetime of zero or less counts as arrived, which also avoids the division.
    const float f = lifetime > 0.0f ? std::min(1.0f, p.age / lifetime) : 1.0f;
    return Vector3::Lerp(p.start, Target(), f);
}

void UIParticleEmitter::EmitDue() {
    // The public burst list may change size during a play; added entries start as not done.
    if (burstDone_.size() != bursts.size()) burstDone_.resize(bursts.size(), false);
    const Vector3 from = transform().position();
    for (std::size_t b = 0; b < bursts.size(); ++b) {
        if (burstDone_[b] || bursts[b].time > clock_) continue;
        burstDone_[b] = true;
        for (int i = 0; i < bursts[b].count && static_cast<int>(particles_.size()) < maxParticles; ++i)
            particles_.push_back({from, 0.0f});
    }
}

void UIParticleEmitter::Update() {
    if (!playing_ && particles_.empty()) return;
    const float dt = Time::deltaTime();
    // A handler may destroy the emitter, so this reference is tested before members are touched
    // again.
    const Ref<UIParticleEmitter> self(this);
    // Particles in flight age first (they still arrive after a Stop without clear).
    std::size_t i = 0;
    while (i < particles_.size()) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age < lifetime) {
            ++i;
            continue;
        }
        // The last particle fills the gap and i stays put, so the moved one is aged in this same
        // pass.
        particles_[i] = particles_.back();
        particles_.pop_back();
        ++arrived_;
        if (arrived_ == 1) onFirstParticleFinished.Invoke();
        onParticleFinished.Invoke();
        if (!self) return;
    }
    if (!playing_) return;
    clock_ += dt;
    EmitDue();
    const bool allEmitted = std::all_of(burstDone_.begin(), burstDone_.end(), [](bool b) { return b; });
    if (allEmitted && particles_.empty()) {
        playing_ = false;
        if (arrived_ > 0) onLastParticleFinished.Invoke();
    }
}

}  // namespace engine
