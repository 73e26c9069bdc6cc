/*
 * Implements the matrix algebra behind transforms and camera projection. Indexed access goes
 * through Field, while the point, vector and projection code reads the named members directly.
 * Vectors are columns, so in a * b the matrix b acts first, and the translation sits in the fourth
 * column. Determinant and inverse share one set of 2x2 sub-determinants, and Translate, Rotate and
 * Scale are special cases of TRS.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

// Maps a column-major index to a member pointer, so the elements can stay separate named fields
// and still be indexed. Row 1, column 2 is index 1 + 2 * 4 = 9, which is m12. The table order must
// match that formula.
Matrix4x4::Member Matrix4x4::Field(int index) {
    static constexpr Member kFields[16] = {
        &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
        &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
        &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
        &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};
    // The mask keeps the lookup inside the table: 16 wraps to 0 and -1 to 15.
    return kFields[index & 15];
}

void Matrix4x4::SetColumn(int i, Vector4 c) {
    (*this)(0, i) = c.x;
    (*this)(1, i) = c.y;
    (*this)(2, i) = c.z;
    (*this)(3, i) = c.w;
}

void Matrix4x4::SetRow(int i, Vector4 r) {
    (*this)(i, 0) = r.x;
    (*this)(i, 1) = r.y;
    (*this)(i, 2) = r.z;
    (*this)(i, 3) = r.w;
}

// The constructor takes columns, so handing it the rows swaps the two.
Matrix4x4 Matrix4x4::transpose() const { return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)}; }

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // A separate result lets a caller assign the product back to one of the operands.
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& m, Vector4 v) {
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
            m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
            m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

// Uses float comparison without tolerance: 0 equals -0, and a matrix containing NaN does not even
// equal itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

namespace {

// 2x2 sub-determinants of the top (s) and bottom (c) row pairs; both the determinant
// and the cofactors are built from them.
struct SubDeterminants {
    // The index stands for a column pair, in the order 01, 02, 03, 12, 13, 23, the same for s and
    // c.
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;

    explicit SubDeterminants(const Matrix4x4& m)
        : s0(m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1)),
          s1(m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2)),
          s2(m(0, 0) * m(1, 3) - m(1, 0) * m(0, 3)),
          s3(m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2)),
          s4(m(0, 1) * m(1, 3) - m(1, 1) * m(0, 3)),
          s5(m(0, 2) * m(1, 3) - m(1, 2) * m(0, 3)),
          c0(m(2, 0) * m(3, 1) - m(3, 0) * m(2, 1)),
          c1(m(2, 0) * m(3, 2) - m(3, 0) * m(2, 2)),
          c2(m(2, 0) * m(3, 3) - m(3, 0) * m(2, 3)),
          c3(m(2, 1) * m(3, 2) - m(3, 1) * m(2, 2)),
          c4(m(2, 1) * m(3, 3) - m(3, 1) * m(2, 3)),
          c5(m(2, 2) * m(3, 3) - m(3, 2) * m(2, 3)) {}

    // Laplace expansion along the row pairs: each s is multiplied by the c of the two remaining
    // columns, so s0 (columns 0, 1) goes with c5 (columns 2, 3). The signs alternate with the
    // column pair and must stay as they are.
    float determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

float Matrix4x4::determinant() const { return SubDeterminants(*this).determinant(); }

// Divides the adjugate by the determinant. Result columns 0 and 1 are built from the bottom pairs
// c, columns 2 and 3 from the top pairs s.
Matrix4x4 Matrix4x4::inverse() const {
    const Matrix4x4& m = *this;
    const SubDeterminants d(m);
    const float s0 = d.s0, s1 = d.s1, s2 = d.s2, s3 = d.s3, s4 = d.s4, s5 = d.s5;
    const float c0 = d.c0, c1 = d.c1, c2 = d.c2, c3 = d.c3, c4 = d.c4, c5 = d.c5;
    float det = d.determinant();
    // Also catches NaN and infinity, so a matrix with such elements gives zero rather than
    // spreading them. Callers can detect the failure by comparing with zero().
    if (det == 0.0f || !std::isfinite(det)) return zero();
    float inv = 1.0f / det;
    Matrix4x4 r;
    // For a diagonal of 2, 4, 5, 1 the determinant is 40 and c5 is 5, so this element is 4 * 5 /
    // 40 = 0.5, the reciprocal of 2.
    r(0, 0) = (m(1, 1) * c5 - m(1, 2) * c4 + m(1, 3) * c3) * inv;
    r(0, 1) = (-m(0, 1) * c5 + m(0, 2) * c4 - m(0, 3) * c3) * inv;
    r(0, 2) = (m(3, 1) * s5 - m(3, 2) * s4 + m(3, 3) * s3) * inv;
    r(0, 3) = (-m(2, 1) * s5 + m(2, 2) * s4 - m(2, 3) * s3) * inv;
    r(1, 0) = (-m(1, 0) * c5 + m(1, 2) * c2 - m(1, 3) * c1) * inv;
    r(1, 1) = (m(0, 0) * c5 - m(0, 2) * c2 + m(0, 3) * c1) * inv;
    r(1, 2) = (-m(3, 0) * s5 + m(3, 2) * s2 - m(3, 3) * s1) * inv;
    r(1, 3) = (m(2, 0) * s5 - m(2, 2) * s2 + m(2, 3) * s1) * inv;
    r(2, 0) = (m(1, 0) * c4 - m(1, 1) * c2 + m(1, 3) * c0) * inv;
    r(2, 1) = (-m(0, 0) * c4 + m(0, 1) * c2 - m(0, 3) * c0) * inv;
    r(2, 2) = (m(3, 0) * s4 - m(3, 1) * s2 + m(3, 3) * s0) * inv;
    r(2, 3) = (-m(2, 0) * s4 + m(2, 1) * s2 - m(2, 3) * s0) * inv;
    r(3, 0) = (-m(1, 0) * c3 + m(1, 1) * c1 - m(1, 2) * c0) * inv;
    r(3, 1) = (m(0, 0) * c3 - m(0, 1) * c1 + m(0, 2) * c0) * inv;
    r(3, 2) = (-m(3, 0) * s3 + m(3, 1) * s1 - m(3, 2) * s0) * inv;
    r(3, 3) = (m(2, 0) * s3 - m(2, 1) * s1 + m(2, 2) * s0) * inv;
    return r;
}

Vector3 Matrix4x4::lossyScale() const {
    return {Vector3(m00, m10, m20).magnitude(), Vector3(m01, m11, m21).magnitude(),
            Vector3(m02, m12, m22).magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    Vector3 r = Vector3(m00, m10, m20).normalized();
    Vector3 u = Vector3(m01, m11, m21).normalized();
    Vector3 f = Vector3(m02, m12, m22).normalized();
    // A column without length gives no axis direction to build a rotation from, so a matrix
    // flattened along an axis reports identity.
    if (r.sqrMagnitude() == 0.0f || u.sqrMagnitude() == 0.0f || f.sqrMagnitude() == 0.0f) return Quaternion::identity();
    return Quaternion::FromBasis(r, u, f);
}

bool Matrix4x4::isIdentity() const { return *this == identity(); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector3 r = MultiplyPoint3x4(p);
    // With a bottom row of 0, 0, 0, 1, as TRS builds it, w is 1 and the result equals
    // MultiplyPoint3x4. Under a projection w varies with the point and must not be zero.
    float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    w = 1.0f / w;
    return r * w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

// Leaves out the fourth column, so directions and offsets are not shifted by the translation.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

// Each basis column is the scaled axis turned by q, so a point is scaled first, then rotated, then
// moved by position.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion q, Vector3 s) {
    Vector3 r = q * Vector3(s.x, 0, 0);
    Vector3 u = q * Vector3(0, s.y, 0);
    Vector3 f = q * Vector3(0, 0, s.z);
    return {{r.x, r.y, r.z, 0}, {u.x, u.y, u.z, 0}, {f.x, f.y, f.z, 0}, {position.x, position.y, position.z, 1}};
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) { return TRS(v, Quaternion::identity(), Vector3::one()); }
Matrix4x4 Matrix4x4::Rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }
Matrix4x4 Matrix4x4::Scale(Vector3 v) { return TRS(Vector3::zero(), Quaternion::identity(), v); }

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // Half the vertical angle sets the scale: at 90 degrees tan(45) is 1, so cot is 1.
    float cot = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    // Negative when zFar is larger than zNear; the two must differ, because both depth terms
    // divide by it.
    float depth = zNear - zFar;
    Matrix4x4 m;
    m.m00 = cot / aspect;
    m.m11 = cot;
    // With near 1 and far 3, m22 is -2 and m23 is -3: z = -1 gives clip z -1 over w 1, and z = -3
    // gives 3 over w 3, so the planes land on -1 and 1.
    m.m22 = (zFar + zNear) / depth;
    m.m23 = 2.0f * zFar * zNear / depth;
    // Puts -z into w, so the later divide shrinks distant points; m33 stays 0 from the default
    // constructor.
    m.m32 = -1.0f;
    return m;
}

// Maps the box onto -1..1 on each axis by a scale and an offset, with w left at 1. Opposite bounds
// must differ. For left 0 and right 800, m00 is 0.0025 and m03 is -1, so x = 800 gives 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity();
    m.m00 = 2.0f / (right - left);
    // The sign flips because the view looks along -z: with near 1 and far 3, z = -1 maps to -1 and
    // z = -3 to 1.
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

}  // namespace engine
