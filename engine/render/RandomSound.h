#pragma once
// Sounds picked uniformly from an authored list with the engine's global
// generator, so a seeded run plays the same sounds.
#include <memory>
#include <span>

#include "engine/render/AudioClip.h"

namespace engine {

class AudioSource;

class RandomSound {
public:
    // clips[Random::Range(0, n)]; null (and no draw) for an empty list.
    static std::shared_ptr<AudioClip> Pick(std::span<const std::shared_ptr<AudioClip>> clips);
    // Draws the pitch (Random::Range(minPitch, maxPitch), both ends included)
    // and sets it, then draws the clip and plays it as a one-shot.
    static void PlayOneShot(AudioSource& source, std::span<const std::shared_ptr<AudioClip>> clips, float minPitch,
                            float maxPitch, float volumeScale = 1.0f);
    // Keeps the source's pitch.
    static void PlayOneShot(AudioSource& source, std::span<const std::shared_ptr<AudioClip>> clips,
                            float volumeScale = 1.0f);
};

}  // namespace engine
