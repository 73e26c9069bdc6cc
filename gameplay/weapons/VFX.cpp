/*
 * Shows a pooled effect, starts a random sound and books its own return.
 */
#include "gameplay/weapons/VFX.h"

#include "engine/core/GameObject.h"
#include "engine/render/AudioSource.h"
#include "engine/render/RandomSound.h"

namespace Vellmark {

void VFX::Play() {
    gameObject().SetActive(true);
    if (engine::AudioSource* audio = audioSource.get()) {
        audio->SetClip(engine::RandomSound::Pick(audioClips));
        audio->Play();
    }
    // Return has the signature of a LevelCompleted handler, hence the empty data.
    Return(LevelCompletedData{});
}

}  // namespace Vellmark
