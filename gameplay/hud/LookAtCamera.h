#pragma once
// Billboard: each frame the object's forward axis points at the main camera.
#include "engine/core/MonoBehaviour.h"

class LookAtCamera : public engine::MonoBehaviour {
public:
    void Update() override;
};
