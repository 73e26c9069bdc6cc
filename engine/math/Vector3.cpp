/*
 * Implements the Vector3 functions kept out of the header, sharing the vector_ops helpers with
 * Vector2. The signed angle is the one calculation that differs, because in 3D the sign needs a
 * reference axis.
 */
#include "engine/math/Vector3.h"

#include "engine/math/VectorOps.h"

namespace engine {

Vector3 Vector3::normalized() const { return vector_ops::Normalized(*this); }
float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
float Vector3::Angle(Vector3 from, Vector3 to) { return vector_ops::Angle(from, to); }

// Only the side that axis points to matters, not its length. About up, right to forward has the
// cross product (0, -1, 0) and so gives -90; forward to right gives +90.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) { return vector_ops::ClampMagnitude(v, maxLength); }

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return vector_ops::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
