#pragma once
// Turns its object at a constant rate: `rotation` degrees per second about x,
// y and z, each frame by rotation x frame time, in `space` (its own axes unless
// set). The studio's copy in CorvatGames and the global one are the same
// component; scenes carry either.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace CorvatGames {

class AutoRotate : public engine::MonoBehaviour {
public:
    engine::Vector3 rotation{0.0f, 0.0f, 0.0f};
    engine::Space space = engine::Space::Self;

    void Update() override;
};

}  // namespace CorvatGames

class AutoRotate : public CorvatGames::AutoRotate {};
