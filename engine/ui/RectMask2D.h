#pragma once
// Clips its object's children to its rect: what lies outside it is neither
// drawn there nor found by pointer hit tests there (a row scrolled out of a
// list's viewport cannot take a tap meant for the button beside the list).
// Masks nest: a child is clipped by every enabled mask above it.
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;

class RectMask2D : public MonoBehaviour {
public:
    // Whether a screen point falls inside the mask's rect (null camera: a screen-overlay canvas).
    bool Contains(Vector2 screenPoint, const Camera* camera) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
