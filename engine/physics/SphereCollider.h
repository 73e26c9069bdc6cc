#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Scaled by the largest absolute component of the transform's scale.
class SphereCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; ShapeChanged(); }

    ColliderShape shape() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
