#pragma once
// 4x4 matrix, column vectors (p' = M * p), fields named mRowColumn. Used for transforms
// and camera projection.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    // Stored column by column.
    float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
    float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
    float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
    float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
        : m00(c0.x), m10(c0.y), m20(c0.z), m30(c0.w),
          m01(c1.x), m11(c1.y), m21(c1.z), m31(c1.w),
          m02(c2.x), m12(c2.y), m22(c2.z), m32(c2.w),
          m03(c3.x), m13(c3.y), m23(c3.z), m33(c3.w) {}

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    }

    // Element by row and column (0..3).
    float& operator()(int row, int column) { return this->*Field(row + column * 4); }
    float operator()(int row, int column) const { return this->*Field(row + column * 4); }
    // Element by column-major index (0..15).
    float& operator[](int index) { return this->*Field(index); }
    float operator[](int index) const { return this->*Field(index); }

    Vector4 GetColumn(int i) const { return {(*this)(0, i), (*this)(1, i), (*this)(2, i), (*this)(3, i)}; }
    Vector4 GetRow(int i) const { return {(*this)(i, 0), (*this)(i, 1), (*this)(i, 2), (*this)(i, 3)}; }
    void SetColumn(int i, Vector4 c);
    void SetRow(int i, Vector4 r);
    Vector3 GetPosition() const { return {m03, m13, m23}; }

    Matrix4x4 transpose() const;
    float determinant() const;
    // The zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    // Rotation part, scale removed.
    Quaternion rotation() const;
    // Length of each basis column (signs of a mirrored matrix are not recovered).
    Vector3 lossyScale() const;
    bool isIdentity() const;

    // Full projective transform of a point (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform of a point (bottom row ignored).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Rotation and scale only.
    Vector3 MultiplyVector(Vector3 v) const;

    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    // OpenGL-style projection (clip z in -1..1), fov vertical in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& m, Vector4 v);
    // Element-wise exact comparison.
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
    friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

private:
    using Member = float Matrix4x4::*;
    static Member Field(int index);
};

}  // namespace engine
