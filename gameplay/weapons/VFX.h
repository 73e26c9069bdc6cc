#pragma once
// A pooled impact effect of a bullet: its particles start with its object, it
// plays one of its sounds and goes back to its pool 2 seconds later.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "gameplay/pools/GameItem.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Vellmark {

class VFX : public GameItem {
public:
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips;

    void Play();
};

}  // namespace Vellmark
