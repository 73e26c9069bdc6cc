#pragma once
// Kinematic character motion: an upright capsule moved by a vector, sliding
// along what it meets (Physics::CapsuleMoveAndSlide).
#include <array>

#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class Rigidbody;

struct CapsuleMove {
    Vector3 center;           // capsule centre, world space
    float radius = 0.4f;
    float height = 1.8f;      // end to end, along world up
    Vector3 motion;           // wanted displacement this step
    LayerMask mask = LayerMask::Everything();
    int maxSlides = 4;
    // Kept between the capsule and what it touches after a move.
    float skinWidth = 0.01f;
    // The mover's own body: its colliders are not obstacles.
    const Rigidbody* ignoreBody = nullptr;
    const Collider* ignoreCollider = nullptr;
};

struct CapsuleMoveResult {
    static constexpr int kMaxContacts = 8;
    Vector3 position;  // final capsule centre
    int contactCount = 0;
    std::array<Vector3, kMaxContacts> normals{};  // surface normals met, in order
    bool blocked = false;  // stopped short of the wanted motion
};

}  // namespace engine
