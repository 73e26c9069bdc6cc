#include "gameplay/pools/GameItem.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "gameplay/pools/GameManagerPooler.h"

namespace Vellmark {

GameItem::GameItem() { RegisterMethod("ReturnDelayed", &GameItem::ReturnDelayed); }

void GameItem::Return(LevelCompletedData) { Invoke("ReturnDelayed", kReturnDelay); }

void GameItem::ReturnDelayed() {
    // A delayed call is dropped with its object, so reaching here means the
    // item still exists.
    gameObject().SetActive(false);
    if (auto pool = pooler.lock()) {
        pool->ReturnItem(this);
    } else {
        engine::Debug::LogError("GameItem '" + name() + "' has no pool to return to");
    }
}

}  // namespace Vellmark
