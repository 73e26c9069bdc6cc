/*
 * Finds the audio source on its own object and sets the pitch before playing; without a source it
 * logs an error and plays nothing.
 */
#include "gameplay/common/PitchShift.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/render/AudioSource.h"

void PitchShift::Start() {
    au = GetComponent<engine::AudioSource>();
    engine::AudioSource* source = au.get();
    if (source == nullptr) {
        engine::Debug::LogError("PitchShift: " + gameObject().name() + " has no audio source to play");
        return;
    }
    source->SetPitch(engine::Random::Range(0.9f, 1.1f));
    source->Play();
}
