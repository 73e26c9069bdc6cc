#pragma once
// Turns a location's view with the joystick, within +-65 degrees of yaw and
// pitch. The player enables it in cover.
#include "engine/core/MonoBehaviour.h"

class RotateLimited : public engine::MonoBehaviour {
public:
    static constexpr float kLimit = 65.0f;

    float rotationSpeed1 = 80.0f;  // degrees per second at full stick
    float rotationInputX = 0.0f;   // accumulated yaw
    float rotationInputY = 0.0f;   // accumulated pitch

    void Update() override;
};
