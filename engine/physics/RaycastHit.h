#pragma once
// What a ray or sphere cast struck. The object fields are checked handles, so a
// hit kept across frames (an arrow's flight) reads as empty once the struck
// object is destroyed.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> collider;
    // The attached rigidbody's transform when there is one, else the collider's.
    Ref<Transform> transform;
    Ref<Rigidbody> rigidbody;
};

}  // namespace engine
