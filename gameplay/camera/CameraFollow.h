#pragma once
// The follow camera. The player writes its target and offset after each
// frame's updates; the camera's movement builds on this.
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

namespace Vellmark {

class CameraFollow : public engine::MonoBehaviour {
public:
    engine::Vector3 target;
    engine::Vector3 offset;
    bool isDeathCamOn = false;
};

}  // namespace Vellmark
