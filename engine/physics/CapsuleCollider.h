#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// `height` is end to end (at least 2 x radius); `direction` the axis: 0 X,
// 1 Y (default), 2 Z.
class CapsuleCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; ShapeChanged(); }
    float height() const { return height_; }
    void SetHeight(float h) { height_ = h; ShapeChanged(); }
    int direction() const { return direction_; }
    void SetDirection(int axis) { direction_ = axis; ShapeChanged(); }

    ColliderShape shape() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
