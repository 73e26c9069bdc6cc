/*
 * Picks a clip by random index and hands it to an AudioSource as a one-shot. The overload with a
 * pitch range sets the pitch, which stays on the source afterwards, and forwards to the other.
 */
#include "engine/render/RandomSound.h"

#include "engine/math/Random.h"
#include "engine/render/AudioSource.h"

namespace engine {

std::shared_ptr<AudioClip> RandomSound::Pick(std::span<const std::shared_ptr<AudioClip>> clips) {
    if (clips.empty()) return nullptr;
    // The integer range has to leave out its upper end: three clips give 0, 1 or 2.
    const int i = Random::Range(0, static_cast<int>(clips.size()));
    return clips[static_cast<std::size_t>(i)];
}

void RandomSound::PlayOneShot(AudioSource& source, std::span<const std::shared_ptr<AudioClip>> clips, float minPitch,
                              float maxPitch, float volumeScale) {
    source.SetPitch(Random::Range(minPitch, maxPitch));
    PlayOneShot(source, clips, volumeScale);
}

void RandomSound::PlayOneShot(AudioSource& source, std::span<const std::shared_ptr<AudioClip>> clips,
                              float volumeScale) {
    source.PlayOneShot(Pick(clips), volumeScale);
}

}  // namespace engine
