/*
 * Checks matrices against results worked out another way: a TRS matrix against the quaternion and
 * scale it was built from, an inverse by multiplying back to identity, and a projection by points
 * on its clip planes. The last test fixes the storage order the others rely on when they index.
 */
#include <gtest/gtest.h>

#include "support/MathExpect.h"

#include "engine/math/Matrix4x4.h"

namespace engine {
namespace {

using testing_support::ExpectNear;

TEST(Matrix4x4, TrsMatchesQuaternionAndScale) {
    Vector3 t(1, 2, 3);
    Quaternion r = Quaternion::Euler(20, 40, 60);
    Vector3 s(2, 3, 0.5f);
    Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    Vector3 p(0.5f, -1, 4);
    // Scale applies first, then rotation, then translation. MultiplyVector below leaves the
    // translation out.
    ExpectNear(m.MultiplyPoint3x4(p), t + r * Vector3::Scale(s, p));
    ExpectNear(m.MultiplyPoint(p), t + r * Vector3::Scale(s, p));
    ExpectNear(m.MultiplyVector(p), r * Vector3::Scale(s, p));
    ExpectNear(m.GetPosition(), t);
    ExpectNear(m.lossyScale(), s);
    EXPECT_LT(Quaternion::Angle(m.rotation(), r), 1e-2f);
    // Composition applies the right-hand matrix first.
    Matrix4x4 both = Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(both[i], m[i], 1e-5f) << i;
}

TEST(Matrix4x4, InverseUndoesAndSingularGivesZero) {
    Matrix4x4 m = Matrix4x4::TRS({5, -2, 1}, Quaternion::Euler(10, 70, -30), {1, 2, 3});
    Matrix4x4 id = m * m.inverse();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) EXPECT_NEAR(id(row, col), row == col ? 1 : 0, 1e-5f);
    // Rotation and translation leave the determinant alone, so it is the product of the scales, 1
    // * 2 * 3.
    EXPECT_NEAR(m.determinant(), 6, 1e-4f);
    // A zero scale on one axis makes the determinant 0, and the inverse comes back as the zero
    // matrix rather than infinities.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToClipRange) {
    Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    // The camera looks down -Z in view space.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.3f}).z, -1, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -1000}).z, 1, 1e-3f);
    // The 60 degrees are the full vertical angle, so at distance 1 the top edge is at tan 30,
    // about 0.577. The side edge is that times the aspect.
    float top = std::tan(30 * Mathf::Deg2Rad);
    EXPECT_NEAR(p.MultiplyPoint({0, top, -1}).y, 1, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({top * 16.0f / 9.0f, 0, -1}).x, 1, 1e-4f);
}

TEST(Matrix4x4, RowsColumnsAndIndexing) {
    Matrix4x4 m;
    m.SetRow(1, {1, 2, 3, 4});
    EXPECT_EQ(m.m10, 1);
    EXPECT_EQ(m.m13, 4);
    EXPECT_EQ(m(1, 2), 3);
    // Storage runs column by column: row 1 of column 2 is at 4 * 2 + 1 = 9.
    EXPECT_EQ(m[4 * 2 + 1], 3);
    EXPECT_EQ(m.GetColumn(3), Vector4(0, 4, 0, 0));
    EXPECT_EQ(m.transpose().m31, 4);
}

}  // namespace
}  // namespace engine
