#pragma once
// The steps that Vector2, Vector3 and Vector4 share, written once over any vector type
// with sqrMagnitude() and the arithmetic operators. Internal to the math library.
#include "engine/math/Mathf.h"

namespace engine::vector_ops {

template <class V>
V MoveTowards(V current, V target, float maxDistanceDelta) {
    V toVector = target - current;
    float sqDist = toVector.sqrMagnitude();
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + toVector / Mathf::Sqrt(sqDist) * maxDistanceDelta;
}

template <class V>
V ClampMagnitude(V v, float maxLength) {
    float sqrMag = v.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) return v / Mathf::Sqrt(sqrMag) * maxLength;
    return v;
}

// Unit vector, or zero at or below the 1e-5 cut-off.
template <class V>
V Normalized(V v) {
    float mag = v.magnitude();
    if (mag > 0.00001f) return v / mag;
    return V::zero();
}

template <class V>
float Angle(V from, V to) {
    float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float dot = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
    return Mathf::Acos(dot) * Mathf::Rad2Deg;
}

// Critically damped spring; never overshoots. A paused frame (deltaTime <= 0) moves nothing.
template <class V>
V SmoothDamp(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = current - target;
    V originalTo = target;
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    target = current - change;
    V temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    V output = target + (change + temp) * decay;
    if (V::Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = (output - originalTo) / deltaTime;
    }
    return output;
}

}  // namespace engine::vector_ops
