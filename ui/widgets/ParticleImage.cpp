#include "ui/widgets/ParticleImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/ui/UIParticleEmitter.h"

namespace {
engine::Ref<ParticleImage> g_instance;
}  // namespace

ParticleImage* ParticleImage::instance() { return g_instance.get(); }

void ParticleImage::Awake() {
    ParticleImage* live = instance();
    if (live != nullptr && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    g_instance = this;
}

void ParticleImage::Start() { gameObject().SetActive(false); }

void ParticleImage::Activate(engine::Transform& at, int currencyAmount, int count) {
    // The emitter sends a burst at time 0 the moment it is enabled, so the place and the
    // count are set while it is off; switching it on again restarts it with them.
    gameObject().SetActive(false);
    currency = currencyAmount;
    transform().SetPosition(at.position());
    if (engine::UIParticleEmitter* emitter = image.get()) {
        if (emitter->bursts.empty()) emitter->bursts.emplace_back();
        emitter->bursts.front().count = count;
    } else {
        engine::Debug::LogError("ParticleImage: no particle emitter to burst");
    }
    gameObject().SetActive(true);
}
