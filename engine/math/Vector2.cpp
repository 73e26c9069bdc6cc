/*
 * Implements the Vector2 functions that are not inline, mostly by forwarding to helpers in
 * vector_ops. Only the distance and the sign of the signed angle are worked out here.
 */
#include "engine/math/Vector2.h"

#include "engine/math/VectorOps.h"

namespace engine {

Vector2 Vector2::normalized() const { return vector_ops::Normalized(*this); }
float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
float Vector2::Angle(Vector2 from, Vector2 to) { return vector_ops::Angle(from, to); }

// The sign comes from the 2D cross product: (1, 0) to (0, 1) gives 1 and so +90, and the reverse
// gives -90.
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) { return vector_ops::ClampMagnitude(v, maxLength); }

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return vector_ops::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
