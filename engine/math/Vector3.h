/*
 * A three-float value type with its algebra: queries, products and interpolation as members and
 * static functions, arithmetic as free operators after the struct. Vectors are passed by value and
 * results come back as new ones, while members such as Set, Normalize and the compound assignments
 * change the object in place. Work on components or squared lengths is constexpr; magnitude() and
 * what builds on it take a root and are not. Equality has a tolerance, so two vectors that compare
 * equal may still differ in their components.
 */
#pragma once
// 3D vector in the engine's left-handed, Y-up space (x right, y up, z forward).
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
    // A distance, not a squared one: operator== squares it to match sqrMagnitude() and so needs no
    // root.
    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Conversions both ways with Vector2 are implicit, as the game code expects (z dropped / 0).
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector3 negativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // Anything other than 0 or 1 selects z, so callers keep i within 0 to 2 themselves.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr void Set(float newX, float newY, float newZ) { x = newX; y = newY; z = newZ; }

    // Enough for comparing lengths without a root: (3, 4, 0) gives 25 against a magnitude of 5.
    // Components beyond about 1.8e19 overflow the square to infinity.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Unit vector, or zero when the magnitude is at most 1e-5.
    Vector3 normalized() const;
    // A vector too short to normalize becomes exactly zero here; it does not keep its old value.
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping a and b negates the result. Cross(right, up) is (0, 0, 1),
    // which is forward; parallel vectors give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Magnitude(Vector3 v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }
    static Vector3 Normalize(Vector3 v) { return v.normalized(); }
    static float Distance(Vector3 a, Vector3 b);
    // Unsigned angle in degrees, 0 when either vector is (near) zero.
    static float Angle(Vector3 from, Vector3 to);
    // Angle signed by which side of the plane through axis the turn goes (clockwise about axis
    // seen from its tip is positive in this left-handed space).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Zero when onNormal is zero.
    static constexpr Vector3 Project(Vector3 v, Vector3 onNormal);
    // v itself when planeNormal is zero.
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    constexpr void Scale(Vector3 s) { x *= s.x; y *= s.y; z *= s.z; }
    // Works per component, so the result can be neither input: (1, 5, 0) and (3, 2, 0) give (1, 2,
    // 0).
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // The spring's speed carries over between calls in currentVelocity, so the caller keeps one
    // such variable for each value being smoothed.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float d) { x *= d; y *= d; z *= d; return *this; }
    constexpr Vector3& operator/=(float d) { x /= d; y /= d; z /= d; return *this; }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
// No component-wise product of two Vector3 (use Scale): without these the implicit
// conversions would quietly pick the Vector2 operators and drop z.
Vector3 operator*(Vector3 a, Vector3 b) = delete;
Vector3 operator/(Vector3 a, Vector3 b) = delete;
// Approximate: the squared length of the difference is below 1e-10.
constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon; }
// NaN makes the squared length fail the < test, so a vector holding NaN is unequal even to itself.
// Infinity minus infinity is NaN too: positiveInfinity() does not compare equal to
// positiveInfinity().
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

// Clamping keeps the result between a and b: from 0 to 10, t = 0.25 gives 2.5 and t = 1.5 gives
// 10.
constexpr Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
// Without the clamp t may extrapolate: from 0 to 10, t = 1.5 gives 15.
constexpr Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
// Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0, 0)
// has dot 6 and sqrMag 4, so x is 2 * 6 / 4 = 3.
constexpr Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    // Keeps a zero onNormal from turning the division below into 0 / 0.
    if (sqrMag < Mathf::Epsilon) return zero();
    float dot = Dot(v, onNormal);
    return {onNormal.x * dot / sqrMag, onNormal.y * dot / sqrMag, onNormal.z * dot / sqrMag};
}
// Subtracts what Project would return, leaving the part along the plane: (3, 4, 0) with normal (0,
// 2, 0) has dot 8 and sqrMag 4, so y is 4 - 2 * 8 / 4 = 0.
constexpr Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    float sqrMag = Dot(planeNormal, planeNormal);
    if (sqrMag < Mathf::Epsilon) return v;
    float dot = Dot(v, planeNormal);
    return {v.x - planeNormal.x * dot / sqrMag, v.y - planeNormal.y * dot / sqrMag, v.z - planeNormal.z * dot / sqrMag};
}
// inNormal must have unit length, as nothing divides by it. (1, -1, 0) off (0, 1, 0) has factor 2
// and gives (1, 1, 0); with (0, 2, 0) as the normal, y would come out as 7.
constexpr Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y,
            factor * inNormal.z + inDirection.z};
}

}  // namespace engine
