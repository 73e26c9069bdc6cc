#pragma once
// The pooled on-screen marker pointing at an enemy the player has once seen.
#include "engine/core/Ref.h"
#include "gameplay/pools/GameItem.h"

namespace engine {
class RectTransform;
}

namespace Vellmark {

class WarningRect : public GameItem {
public:
    engine::Ref<engine::RectTransform> rectTransform;

    void Awake() override;
};

}  // namespace Vellmark
