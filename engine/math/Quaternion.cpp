/*
 * Converts rotations between Euler angles, angle and axis, basis vectors and quaternions, and
 * blends between them. LookRotation builds three axes and hands them to FromBasis, or falls back
 * to FromToRotation when up gives no side axis. RotateTowards measures the gap with Angle and
 * turns it into a fraction for SlerpUnclamped. Nothing is shared between calls, but the formulas
 * expect unit quaternions, so the results of blends and basis conversions pass through Normalize.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {
namespace {

// Degrees wrapped into [0, 360), in single precision at the end so that a value a hair
// below zero does not come out as 360.
float WrapDegrees(double radians) {
    // fmod keeps the sign of its input, so -90 degrees is still -90 here and the next line lifts
    // it to 270.
    double deg = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
    if (deg < 0.0) deg += 360.0;
    float f = static_cast<float>(deg);
    // A double such as 359.999999999 rounds up to 360 as a float, which would break the half-open
    // range.
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

// Each axis quaternion holds the sine and cosine of half its angle, hence the extra 0.5. Euler(0,
// 90, 0) gives about (0, 0.707, 0, 0.707).
Quaternion Quaternion::Euler(float x, float y, float z) {
    float hx = x * Mathf::Deg2Rad * 0.5f;
    float hy = y * Mathf::Deg2Rad * 0.5f;
    float hz = z * Mathf::Deg2Rad * 0.5f;
    Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    // Z first, then X, then Y.
    return qy * qx * qz;
}

// Reads the angles off matrix entries: m12 is -sin(x), while m02 and m22 are sin(y) and cos(y),
// both scaled by cos(x), so atan2 cancels the scale. m10 and m11 do the same for z.
Vector3 Quaternion::eulerAngles() const {
    // Work in double from the rotation matrix of R = Ry * Rx * Rz.
    double qx = x, qy = y, qz = z, qw = w;
    double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // A default-constructed quaternion is all zeros and would divide by zero below.
    if (n <= 0.0) return Vector3::zero();
    qx /= n; qy /= n; qz /= n; qw /= n;
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m20 = 2.0 * (qx * qz - qw * qy);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double sinX = -m12;
    double ex, ey, ez;
    // Within about 0.03 degrees of vertical cos(x) nearly vanishes, and both atan2 pairs would be
    // mostly rounding noise.
    if (std::fabs(sinX) < 0.9999999) {
        ex = std::asin(sinX);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll share one axis; put it all in yaw.
        ex = sinX > 0.0 ? 3.14159265358979323846 / 2.0 : -3.14159265358979323846 / 2.0;
        // With x at 90 this yields y - z, so Euler(90, 50, 20) reads back as about (90, 30, 0):
        // other numbers, same rotation.
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

// For a unit quaternion w is the cosine of the half angle and s its sine, so dividing by s leaves
// the unit axis. A negative w gives more than 180 degrees: w = -0.5 means 240.
void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    if (s < 0.00001f) {
        angle = 0.0f;
        axis = Vector3::right();
        return;
    }
    angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    axis = Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    float mag = axis.magnitude();
    if (mag < Vector3::kEpsilon) return identity();
    float half = angle * Mathf::Deg2Rad * 0.5f;
    // Dividing by the length here normalises the axis in the same step: axis (0, 2, 0) at 180
    // degrees has s = 0.5 and y = 1.
    float s = std::sin(half) / mag;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

// Solves for one large component first and divides the others by s, which is four times that
// component. A half turn about y has trace -1, where the first branch would divide by zero; the
// m11 branch gets s = 4 and y = 1.
Quaternion Quaternion::FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m10 = r.y, m20 = r.z;
    float m01 = u.x, m11 = u.y, m21 = u.z;
    float m02 = f.x, m12 = f.y, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

// The order of the cross products matters: up x forward gives right, and forward x right gives up.
// Swapping either pair would mirror the basis, which no rotation can represent.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    // A zero up ends here too, since its cross product is also zero.
    if (r.sqrMagnitude() == 0.0f) return FromToRotation(Vector3::forward(), f);
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

// Needs no trigonometry: the cross product and 1 + d are the half-angle sine and cosine times one
// common factor, which Normalize removes. At right angles d = 0, so w becomes 1 / sqrt(2), a 90
// degree turn.
Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - kEpsilon) return identity();
    // Here both the cross product and 1 + d approach zero, leaving no direction to normalise.
    if (d <= -1.0f + kEpsilon) {
        // Opposite: half a turn about any axis at right angles to from.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // The first cross product vanishes when from lies along the x axis, so up stands in for
        // right.
        if (axis.sqrMagnitude() < 0.000001f) axis = Vector3::Cross(Vector3::up(), a);
        axis = axis.normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(a, b);
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float mag = std::sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

// Negating the vector part inverts unit quaternions only; the length is not divided out.
Quaternion Quaternion::Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }

// The absolute value treats q and -q as one rotation, so the result never exceeds 180. Gaps below
// roughly 0.16 degrees return exactly 0, which RotateTowards tests for.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosom = Dot(a, b);
    // A negative dot means b is the far one of its two equivalent forms; negating it picks the
    // shorter arc.
    if (cosom < 0.0f) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    if (1.0f - cosom > 0.000001f) {
        float omega = std::acos(Mathf::Min(cosom, 1.0f));
        float sinom = std::sin(omega);
        s0 = std::sin((1.0f - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    } else {
        // Nearly the same rotation: the straight line is as good and avoids 0/0.
        s0 = 1.0f - t;
        s1 = t;
    }
    return Normalize({a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1});
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // The sign flip goes into b's weight only. With t = 0.25 and a negative dot the blend is 0.75a
    // - 0.25b.
    float s1 = Dot(a, b) < 0.0f ? -t : t;
    float s0 = 1.0f - t;
    return Normalize({a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Also prevents the division by zero below. For 90 degrees apart and a limit of 30, the
    // fraction passed on is 1/3.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
