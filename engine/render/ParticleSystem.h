#pragma once
// A particle effect: played, stopped, paused, with bursts emitted by hand.
// Headless no particle is simulated; the system keeps its play state on game
// time so the game and tests see what would show.
//
// Timeline: Play() starts it (or resumes a paused one; a playing one goes on
// untouched). A looping system plays until stopped; a non-looping one reads
// as stopped once `duration` seconds of game time (times simulationSpeed)
// have passed. With playOnAwake, every activation of the object (and
// enabling, as for any component) starts it from the beginning;
// deactivation stops and clears it. Play and Stop reach child systems too
// unless asked not to.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::white();
        float simulationSpeed = 1.0f;
        int maxParticles = 1000;
    };

    ParticleSystem() = default;
    // Settings in place before the system is first enabled.
    explicit ParticleSystem(const MainModule& main) : main_(main) {}

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Removes the particles shown (and the emitted count).
    void Clear(bool withChildren = true);
    // A burst of `count` particles now, playing or not (capped at maxParticles).
    void Emit(int count);

    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return !isPlaying() && !isPaused(); }
    bool isEmitting() const { return isPlaying(); }
    // Seconds into the current cycle.
    float time() const;
    int particleCount() const { return particleCount_; }
    // How often it was started from the beginning.
    int playCount() const { return playCount_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    double Now() const;
    double Elapsed() const;

    MainModule main_;
    State state_ = State::Stopped;
    double startTime_ = 0.0;
    double pausedElapsed_ = 0.0;
    int particleCount_ = 0;
    int playCount_ = 0;
};

}  // namespace engine
