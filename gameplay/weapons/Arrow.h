#pragma once
// A pooled arrow with its trail. Every arrow that exists goes back to its pool
// 2 seconds after each won level.
#include "engine/core/Ref.h"
#include "gameplay/pools/GameItem.h"

namespace engine {
class TrailRenderer;
}

namespace Vellmark {

class Arrow : public GameItem {
public:
    engine::Ref<engine::TrailRenderer> trailRenderer;

    void SetTrailRenderer(bool value);

    // Hands itself back at LevelCompleted.
    void Awake() override;
    // An arrow no pool made ("Arrow pooler is null") joins the arrow pool.
    void Start() override;
};

}  // namespace Vellmark
