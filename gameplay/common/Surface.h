#pragma once
// What a collider is made of, read by the hit resolution to pick the impact
// effect. Scenery, enemy bodies and heads carry one.
#include "engine/core/MonoBehaviour.h"
#include "gameplay/common/SurfaceType.h"

namespace Vellmark {

class Surface : public engine::MonoBehaviour {
public:
    SurfaceType surfaceType = SurfaceType::Null;
};

}  // namespace Vellmark
