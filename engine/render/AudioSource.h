#pragma once
// Plays audio clips from its object. Headless nothing is heard: every play
// and stop is written to the world's AudioJournal, and the source keeps
// time so `isPlaying` reads as it would.
//
// Audio runs on unscaled time (a slowed game does not slow its sound); a clip
// lasts length / |pitch| seconds (pitch 0 holds it). `isPlaying` is true
// while the clip set with Play() or any one-shot still sounds, or while a
// looping clip plays. Changing the pitch while playing keeps the position
// reached. With playOnAwake, enabling the source (activating its object)
// plays its clip; disabling stops it.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/AudioClip.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }

    // From the start of the clip; a source that is disabled or on an inactive
    // object plays nothing (logged as a warning), as does one with no clip.
    void Play();
    // Plays the clip over whatever plays; volume is scaled by volumeScale.
    // A null clip is logged as an error.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // Ends the clip and the one-shots.
    void Stop();
    bool isPlaying() const;

    float pitch() const { return pitch_; }
    // Clamped to -3 .. 3; NaN is ignored.
    void SetPitch(float pitch);
    float volume() const { return volume_; }
    // Clamped to 0 .. 1.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    bool mute() const { return mute_; }
    void SetMute(bool on) { mute_ = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    // Seconds into the clip set with Play().
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    double Now() const;
    double ClipPosition() const;  // seconds into the clip
    bool CanPlay(const char* what) const;
    void Journal(int kind, const std::shared_ptr<AudioClip>& clip, float volume);

    std::shared_ptr<AudioClip> clip_;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;

    bool playing_ = false;
    double positionAtRebase_ = 0.0;  // clip seconds reached when the pitch last changed
    double rebaseTime_ = 0.0;        // unscaled time of that moment
    double oneShotsEnd_ = -1.0;      // unscaled time the last one-shot ends
};

}  // namespace engine
