/*
 * Box-shaped collider, one unit along each side by default, whose setters store the value and then
 * call ShapeChanged to rebuild it.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; ShapeChanged(); }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s) { size_ = s; ShapeChanged(); }

    ColliderShape shape() const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
