#pragma once
// The currency burst: one per scene, hidden until Activate restarts its emitter at a
// place with a particle count. A second copy in a scene removes itself.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Transform;
class UIParticleEmitter;
}  // namespace engine

class ParticleImage : public engine::MonoBehaviour {
public:
    engine::Ref<engine::UIParticleEmitter> image;
    engine::Ref<engine::Text> text;  // authored with the burst, not written by code
    int currency = 0;

    static ParticleImage* instance();

    // Restarts the burst at `at`'s world position, its first burst emitting `count`.
    void Activate(engine::Transform& at, int currencyAmount, int count);
    void AssignMoneyForText() {}

    void Awake() override;
    void Start() override;
};
