#pragma once
// The one object that plays arrow-impact particles and sounds: moved to each
// impact, it plays the particle system and a clip of the struck surface's type.
// The particle trigger sets the volume; a sound plays at the volume the last
// particle trigger left.
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "gameplay/common/SurfaceType.h"

namespace engine {
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace Vellmark {

class ArrowFXPooler : public engine::MonoBehaviour {
public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

    static constexpr float kMinPitch = 0.8f;
    static constexpr float kMaxPitch = 1.2f;

    static ArrowFXPooler* instance();

    engine::Ref<engine::AudioSource> audioSource;
    SurfaceType _surfaceType = SurfaceType::Null;  // of the current trigger
    engine::Ref<engine::ParticleSystem> grassParticleSystem;
    engine::Ref<engine::ParticleSystem> woodParticleSystem;
    engine::Ref<engine::ParticleSystem> metalParticleSystem;
    engine::Ref<engine::ParticleSystem> dirtParticleSystem;
    engine::Ref<engine::ParticleSystem> waterParticleSystem;
    engine::Ref<engine::ParticleSystem> bloodParticleSystem;
    engine::Ref<engine::ParticleSystem> concreteParticleSystem;
    engine::Ref<engine::ParticleSystem> headParticleSystem;
    Clips grassAudioClipArray;
    Clips woodAudioClipArray;
    Clips metalAudioClipArray;
    Clips dirtAudioClipArray;
    Clips waterAudioClipArray;
    Clips bloodAudioClipArray;
    Clips concreteAudioClipArray;
    Clips headAudioClipArray;

    // By _surfaceType: the particle system (none for Null) and a random clip
    // of its list (none for Null).
    engine::ParticleSystem* GetParticleSystem() const;
    std::shared_ptr<engine::AudioClip> GetAudioClip() const;
    std::shared_ptr<engine::AudioClip> grassAudioClip() const;
    std::shared_ptr<engine::AudioClip> woodAudioClip() const;
    std::shared_ptr<engine::AudioClip> metalAudioClip() const;
    std::shared_ptr<engine::AudioClip> dirtAudioClip() const;
    std::shared_ptr<engine::AudioClip> waterAudioClip() const;
    std::shared_ptr<engine::AudioClip> bloodAudioClip() const;
    std::shared_ptr<engine::AudioClip> concreteAudioClip() const;
    std::shared_ptr<engine::AudioClip> headAudioClip() const;

    // The volume the particle trigger sets for a surface type.
    static float VolumeFor(SurfaceType surfaceType);

    void TriggerArrowSurfaceTypeFX(SurfaceType surfaceType, engine::Vector3 position, engine::Quaternion rotation);
    void TriggerArrowSurfaceTypeAudioFX(SurfaceType surfaceType, engine::Vector3 position);

    void Awake() override;

private:
    const Clips* ClipsFor(SurfaceType surfaceType) const;
};

}  // namespace Vellmark
