/*
 * Plays the effects of an arrow's impact from one shared object. Each trigger stores the surface
 * type in _surfaceType, moves the object to the impact, and plays what the lookups find for that
 * type. For a hit with both effects, the particle trigger has to come first, because it alone sets
 * the volume the sound is then played at.
 */
#include "gameplay/weapons/ArrowFXPooler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "engine/render/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RandomSound.h"

namespace Vellmark {
namespace {
// Set by Awake, so instance() gives null until then; if several objects wake, the last one wins.
engine::Ref<ArrowFXPooler> g_instance;
}

ArrowFXPooler* ArrowFXPooler::instance() { return g_instance.get(); }

void ArrowFXPooler::Awake() {
    g_instance = this;
    // A source assigned beforehand is kept; only an empty reference is filled from the own object.
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

// Pairs each surface type with its clip list, Human with the blood list. GetParticleSystem repeats
// the same pairing for particles, so a new surface type needs a case in both.
const ArrowFXPooler::Clips* ArrowFXPooler::ClipsFor(SurfaceType surfaceType) const {
    switch (surfaceType) {
        case SurfaceType::Grass: return &grassAudioClipArray;
        case SurfaceType::Wood: return &woodAudioClipArray;
        case SurfaceType::Metal: return &metalAudioClipArray;
        case SurfaceType::Dirt: return &dirtAudioClipArray;
        case SurfaceType::Water: return &waterAudioClipArray;
        case SurfaceType::Human: return &bloodAudioClipArray;
        case SurfaceType::Concrete: return &concreteAudioClipArray;
        case SurfaceType::Head: return &headAudioClipArray;
        case SurfaceType::Null: break;
    }
    return nullptr;
}

// Reads _surfaceType rather than a parameter, so the caller must store the type first.
engine::ParticleSystem* ArrowFXPooler::GetParticleSystem() const {
    switch (_surfaceType) {
        case SurfaceType::Grass: return grassParticleSystem.get();
        case SurfaceType::Wood: return woodParticleSystem.get();
        case SurfaceType::Metal: return metalParticleSystem.get();
        case SurfaceType::Dirt: return dirtParticleSystem.get();
        case SurfaceType::Water: return waterParticleSystem.get();
        case SurfaceType::Human: return bloodParticleSystem.get();
        case SurfaceType::Concrete: return concreteParticleSystem.get();
        case SurfaceType::Head: return headParticleSystem.get();
        case SurfaceType::Null: break;
    }
    return nullptr;
}

std::shared_ptr<engine::AudioClip> ArrowFXPooler::GetAudioClip() const {
    const Clips* clips = ClipsFor(_surfaceType);
    return clips != nullptr ? engine::RandomSound::Pick(*clips) : nullptr;
}

// These pickers draw from one fixed list each and ignore _surfaceType, unlike GetAudioClip.
std::shared_ptr<engine::AudioClip> ArrowFXPooler::grassAudioClip() const { return engine::RandomSound::Pick(grassAudioClipArray); }
std::shared_ptr<engine::AudioClip> ArrowFXPooler::woodAudioClip() const { return engine::RandomSound::Pick(woodAudioClipArray); }
std::shared_ptr<engine::AudioClip> ArrowFXPooler::metalAudioClip() const { return engine::RandomSound::Pick(metalAudioClipArray); }
std::shared_ptr<engine::AudioClip> ArrowFXPooler::dirtAudioClip() const { return engine::RandomSound::Pick(dirtAudioClipArray); }
std::shared_ptr<engine::AudioClip> ArrowFXPooler::waterAudioClip() const { return engine::RandomSound::Pick(waterAudioClipArray); }
std::shared_ptr<engine::AudioClip> ArrowFXPooler::bloodAudioClip() const { return engine::RandomSound::Pick(bloodAudioClipArray); }
std::shared_ptr<engine::AudioClip> ArrowFXPooler::concreteAudioClip() const { return engine::RandomSound::Pick(concreteAudioClipArray); }
std::shared_ptr<engine::AudioClip> ArrowFXPooler::headAudioClip() const { return engine::RandomSound::Pick(headAudioClipArray); }

// Dirt is quietest and Human loudest; the others, Head and Null included, share the default of
// 0.25.
float ArrowFXPooler::VolumeFor(SurfaceType surfaceType) {
    switch (surfaceType) {
        case SurfaceType::Dirt: return 0.05f;
        case SurfaceType::Human: return 1.0f;
        default: return 0.25f;
    }
}

void ArrowFXPooler::TriggerArrowSurfaceTypeFX(SurfaceType surfaceType, engine::Vector3 position,
                                              engine::Quaternion rotation) {
    _surfaceType = surfaceType;
    engine::ParticleSystem* particles = GetParticleSystem();
    if (engine::AudioSource* audio = audioSource.get()) audio->SetVolume(VolumeFor(surfaceType));
    // Moved before Play, so that the particles start at the impact and not at the previous one.
    transform().SetPositionAndRotation(position, rotation);
    if (particles != nullptr) particles->Play();
}

// Leaves the volume alone: after a particle trigger for Dirt, the clip plays at 0.05. For Null the
// object still moves, but there is no clip to play.
void ArrowFXPooler::TriggerArrowSurfaceTypeAudioFX(SurfaceType surfaceType, engine::Vector3 position) {
    _surfaceType = surfaceType;
    transform().SetPosition(position);
    std::shared_ptr<engine::AudioClip> clip = GetAudioClip();
    engine::AudioSource* audio = audioSource.get();
    if (audio == nullptr) return;
    // A new random pitch for each impact keeps repeated clips from sounding identical.
    audio->SetPitch(engine::Random::Range(kMinPitch, kMaxPitch));
    if (clip) audio->PlayOneShot(clip);
}

}  // namespace Vellmark
