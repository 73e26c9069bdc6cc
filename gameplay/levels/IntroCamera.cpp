#include "gameplay/levels/IntroCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vellmark {
namespace {
engine::Ref<IntroCamera> g_instance;
}

IntroCamera* IntroCamera::instance() { return g_instance.get(); }

void IntroCamera::Awake() {
    g_instance = this;  // overwrites; a second copy is not removed
    engine::DontDestroyOnLoad(gameObject());
}

}  // namespace Vellmark
