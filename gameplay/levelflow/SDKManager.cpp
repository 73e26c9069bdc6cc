/*
 * The first manager to awake claims the static reference; a later copy returns before that
 * assignment, so instance() goes on naming the survivor.
 */
#include "gameplay/levelflow/SDKManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vellmark {
namespace {
engine::Ref<SDKManager> g_instance;
}  // namespace

SDKManager* SDKManager::instance() { return g_instance.get(); }

void SDKManager::Awake() {
    SDKManager* live = instance();
    if (live != nullptr && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    g_instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

}  // namespace Vellmark
