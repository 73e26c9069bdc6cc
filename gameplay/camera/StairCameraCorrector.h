#pragma once
// A stair or ramp volume: while the player is inside, the follow camera rises
// higher behind it as it walks (Player::stairs).
#include "engine/core/MonoBehaviour.h"

namespace Vellmark {

class StairCameraCorrector : public engine::MonoBehaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace Vellmark
