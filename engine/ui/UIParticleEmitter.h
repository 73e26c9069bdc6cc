#pragma once
// A UI particle burst (coins flying to the money counter). Holds state only:
// Play starts the emitter clock; each burst emits its count of particles at
// its time; a particle travels from the emitter's position to the attractor
// over `lifetime` seconds of game time and arrives there. Enabling the
// emitter with playOnEnable restarts it, so edited bursts take effect at the
// next activation. Particles are pooled: no allocation after the first play.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class UIParticleEmitter : public MonoBehaviour {
public:
    struct Burst {
        float time = 0.0f;  // seconds after Play
        int count = 10;
    };

    std::vector<Burst> bursts{Burst{}};
    float lifetime = 1.0f;
    bool playOnEnable = true;
    int maxParticles = 1000;

    // Raised when a particle reaches the attractor: the first of a play, each
    // one, and the last one of a play.
    UIEvent<> onFirstParticleFinished;
    UIEvent<> onParticleFinished;
    UIEvent<> onLastParticleFinished;

    Transform* attractor() const { return attractor_.get(); }
    void SetAttractor(Transform* target) { attractor_ = target; }

    void Play();
    // Stops emitting; with clear the live particles go too (no arrivals).
    void Stop(bool clear = true);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Particles that arrived since the last Play.
    int arrivedCount() const { return arrived_; }
    Vector3 ParticlePosition(int index) const;

    void Update() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        Vector3 start;
        float age = 0.0f;
    };
    Vector3 Target() const;
    void EmitDue();

    Ref<Transform> attractor_;
    std::vector<Particle> particles_;
    std::vector<bool> burstDone_;
    float clock_ = 0.0f;
    int arrived_ = 0;
    bool playing_ = false;
};

}  // namespace engine
