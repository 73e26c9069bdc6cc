/*
 * Ties an arrow to its pool: Awake subscribes the inherited Return to the level's end, and Start
 * finds a pool for an arrow that has none.
 */
#include "gameplay/weapons/Arrow.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/TrailRenderer.h"
#include "gameplay/hub/GameManager.h"

namespace Vellmark {

void Arrow::SetTrailRenderer(bool value) {
    if (engine::TrailRenderer* trail = trailRenderer.get()) trail->SetEnabled(value);
}

void Arrow::Awake() {
    if (GameManager* gm = GameManager::instance()) gm->LevelCompleted.Add(this, &GameItem::Return);
}

void Arrow::Start() {
    // expired() is true both for a pooler never set and for one whose pool is gone.
    if (!pooler.expired()) return;
    engine::Debug::LogError("Arrow pooler is null");
    if (GameManager* gm = GameManager::instance()) pooler = gm->arrowPooler().shared_from_this();
}

}  // namespace Vellmark
