#include "gameplay/weapons/ArrowFXPooler.h"

#include "engine/core/Ref.h"

namespace Vellmark {
namespace {
engine::Ref<ArrowFXPooler> g_instance;
}

ArrowFXPooler* ArrowFXPooler::instance() { return g_instance.get(); }
void ArrowFXPooler::Awake() { g_instance = this; }

}  // namespace Vellmark
