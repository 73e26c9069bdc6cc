#pragma once
// A tutorial hand tracing a figure of eight (the lemniscate of Bernoulli) around its
// parent's origin, half as wide as `size`, once every 2 pi / speed seconds. The size
// follows the screen's aspect ratio (height over width) taken when the hand is made.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class HandSwerve : public engine::MonoBehaviour {
public:
    HandSwerve();

    engine::Ref<engine::Transform> rect;
    float speed = 1.0f;
    float size = 0.0f;
    float sizeCoefficent = 1.0f;
    float y = 0.0f;  // screen height in pixels
    float x = 0.0f;  // screen width in pixels
    float tX = 0.0f;
    float tY = 0.0f;
    float t = 0.0f;

    void OnEnable() override;
    void Update() override;

private:
    bool warnedWidth_ = false;
};
