#pragma once
// Plays its object's audio source once, on its first frame, at a random pitch
// from 0.9 to 1.1, so repeated copies of one sound do not all sound alike.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

class PitchShift : public engine::MonoBehaviour {
public:
    engine::Ref<engine::AudioSource> au;

    void Start() override;
};
