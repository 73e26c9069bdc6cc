#include "engine/math/Vector4.h"

namespace engine {

Vector4 Vector4::normalized() const {
    float mag = magnitude();
    if (mag > kEpsilon) return *this / mag;
    return zero();
}

float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    Vector4 toVector = target - current;
    float sqDist = toVector.sqrMagnitude();
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + toVector / Mathf::Sqrt(sqDist) * maxDistanceDelta;
}

}  // namespace engine
