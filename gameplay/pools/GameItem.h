#pragma once
// Base of every pooled object: knows the pool that made it and can give itself
// back after a delay.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "gameplay/hub/LevelCompletedData.h"

namespace Vellmark {

class GameManagerPooler;

class GameItem : public engine::MonoBehaviour {
public:
    GameItem();

    // The pool that created this item; empty for items no pool made (enemy
    // models, bows). Pools live with their game manager, so the item only
    // watches it.
    std::weak_ptr<GameManagerPooler> pooler;

    // Seconds of game time between Return and the item's return to its pool.
    static constexpr float kReturnDelay = 2.0f;

    // Gives the item back to its pool 2 seconds later (game time). The record
    // is ignored: the signature lets it handle LevelCompleted directly.
    void Return(LevelCompletedData levelCompletedData);
    // The delayed step of Return, called by its name.
    void ReturnDelayed();
};

}  // namespace Vellmark
