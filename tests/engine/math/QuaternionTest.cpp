/*
 * Fixes the conventions of the quaternion code: the order of Euler angles, a left-handed space,
 * and what degenerate input gives. Since different angles, and both q and -q, can stand for one
 * rotation, many checks measure the angle between two rotations or turn a vector instead of
 * comparing components. Tolerances are in degrees where Angle or DeltaAngle is used.
 */
#include <gtest/gtest.h>

#include "support/MathExpect.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

using testing_support::ExpectNear;

// Compares through DeltaAngle so that whole turns drop out: -30 and 330 count as equal. The
// tolerance is in degrees per axis.
void ExpectSameAngles(Vector3 a, Vector3 b, float tol = 2e-3f) {
    EXPECT_NEAR(Mathf::DeltaAngle(a.x, b.x), 0, tol) << a.x << " vs " << b.x;
    EXPECT_NEAR(Mathf::DeltaAngle(a.y, b.y), 0, tol) << a.y << " vs " << b.y;
    EXPECT_NEAR(Mathf::DeltaAngle(a.z, b.z), 0, tol) << a.z << " vs " << b.z;
}

TEST(Quaternion, EulerRoundTrips) {
    // Pitch stays within 90 degrees either way, because a steeper pitch equals another rotation
    // triple and need not come back as written. Yaw and roll also take negative values and values
    // above 180.
    const Vector3 cases[] = {
        {0, 0, 0},     {30, 0, 0},     {0, 45, 0},     {0, 0, 60},       {10, 20, 30},  {-30, 200, 350},
        {89, 10, 20},  {-89, 300, 5},  {45, 180, 90},  {0, 359.5f, 0},   {60, -60, -60}, {5, 5, 180},
    };
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        ExpectSameAngles(back, e);
        // The angles read back lie in [0, 360), so -30 returns as 330.
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.x, 360);
        EXPECT_GE(back.y, 0);
        EXPECT_LT(back.y, 360);
        EXPECT_GE(back.z, 0);
        EXPECT_LT(back.z, 360);
        // And the rotation itself survives a second trip.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.01f);
    }
}

TEST(Quaternion, EulerLooksStraightUpAndDown) {
    // At a pitch of 90 either way, yaw and roll turn about the same axis and the three angles are
    // no longer unique. Only the rotation is compared, not the angles.
    for (float pitch : {90.0f, -90.0f}) {
        Quaternion q = Quaternion::Euler(pitch, 30, 0);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << pitch;
    }
}

TEST(Quaternion, EulerOrderIsZThenXThenY) {
    // The rightmost factor acts first: 10 about Z, then 20 about X, then 30 about Y.
    Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) * Quaternion::AngleAxis(20, Vector3::right()) *
                          Quaternion::AngleAxis(10, Vector3::forward());
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(20, 30, 10), composed), 1e-3f);
    // Components of Euler(30, 45, 60), composed in Z-X-Y order.
    Quaternion q = Quaternion::Euler(30, 45, 60);
    EXPECT_NEAR(q.x, 0.39190f, 1e-4f);
    EXPECT_NEAR(q.y, 0.20056f, 1e-4f);
    EXPECT_NEAR(q.z, 0.36042f, 1e-4f);
    EXPECT_NEAR(q.w, 0.82236f, 1e-4f);
    // Yaw 90 turns forward to the right (left-handed, Y up).
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // Pitch 90 turns forward down.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
}

struct LookCase {
    Vector3 forward;
    Vector3 up;
};

TEST(Quaternion, LookRotationFacesForwardWithUpNearUp) {
    // The rows include forwards that are not unit length, an up along X, and a forward almost
    // opposite to up, where little of the up vector is left to steer by.
    const LookCase cases[] = {
        {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, 1, 1}, {0, 1, 0}},
        {{-3, 0.5f, 2}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}}, {{0, -1, 0.01f}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ExpectNear(q * Vector3::forward(), c.forward.normalized());
        Vector3 up = q * Vector3::up();
        // The turned up must be at right angles to forward, so it can only lean towards the given
        // up. The next check makes sure it is on the same side.
        EXPECT_NEAR(Vector3::Dot(up, c.forward.normalized()), 0, 1e-4f);
        EXPECT_GE(Vector3::Dot(up, c.up), -1e-4f);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
    }
}

TEST(Quaternion, LookRotationEdgeCases) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    EXPECT_EQ(Quaternion::LookRotation(Vector3(0, 0, 1e-6f)), Quaternion::identity());
    // Up parallel to forward: the shortest turn from +Z.
    Quaternion q = Quaternion::LookRotation(Vector3::up(), Vector3::up());
    ExpectNear(q * Vector3::forward(), Vector3::up());
    EXPECT_EQ(q, Quaternion::FromToRotation(Vector3::forward(), Vector3::up()));
}

TEST(Quaternion, FromToRotationTurnsOneIntoTheOther) {
    // For opposite vectors any axis at right angles to them gives a valid half turn, so the test
    // checks where the vector lands, not which quaternion was chosen. Inputs need not be unit
    // length.
    const Vector3 pairs[][2] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}}, {{1, 2, 3}, {-2, 0.5f, 1}},
        {{0, 1, 0}, {0, 1, 0}},
    };
    for (const auto& p : pairs) ExpectNear(Quaternion::FromToRotation(p[0], p[1]) * p[0].normalized(), p[1].normalized());
}

TEST(Quaternion, SlerpAndLerpEndPointsAndClamping) {
    Quaternion a = Quaternion::Euler(10, 20, 30);
    Quaternion b = Quaternion::Euler(-40, 100, 5);
    EXPECT_EQ(Quaternion::Slerp(a, b, 0), a);
    EXPECT_EQ(Quaternion::Slerp(a, b, 1), b);
    // t is clamped to 0..1, so 3 acts as 1 and -1 as 0.
    EXPECT_EQ(Quaternion::Slerp(a, b, 3), b);
    EXPECT_EQ(Quaternion::Slerp(a, b, -1), a);
    EXPECT_EQ(Quaternion::Lerp(a, b, 0), a);
    EXPECT_EQ(Quaternion::Lerp(a, b, 1), b);
    EXPECT_EQ(Quaternion::Lerp(a, b, 2), b);
    Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(a, mid), Quaternion::Angle(a, b) / 2, 1e-2f);
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1, 1e-5f);
    // The shorter way: b and -b are one rotation.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // Blending straight towards the negated components would take the long way round, so a and
    // negB must meet at the same midpoint as a and b.
    EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, negB, 0.5f), mid), 1e-2f);
    EXPECT_LT(Quaternion::Angle(Quaternion::Lerp(a, negB, 1), b), 1e-2f);
}

TEST(Quaternion, EqualityUsesTheDotProduct) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    // A 0.01 degree turn leaves the dot product within a few billionths of 1, while one degree
    // falls short by about 4e-5 and counts as different.
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.01f));
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
    // q and -q turn vectors alike, but their dot product is -1, so == tells them apart. Use Angle
    // to compare rotations.
    EXPECT_FALSE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
}

TEST(Quaternion, RotateTowardsStepsAtMostTheGivenAngle) {
    Quaternion from = Quaternion::identity();
    Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30)), 30, 1e-2f);
    // The step of 200 exceeds the 90 degrees left, so it lands on the target instead of passing
    // it.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 200), to);
}

TEST(Quaternion, InverseAngleAxisAndNormalize) {
    // The axis has length sqrt(2); AngleAxis normalises it, and ToAngleAxis returns the unit axis.
    Quaternion q = Quaternion::AngleAxis(70, Vector3(1, 1, 0));
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity());
    float angle;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70, 1e-3f);
    ExpectNear(axis, Vector3(1, 1, 0).normalized());
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
    // A zero quaternion has no direction to keep, so normalising it gives identity.
    EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::identity());
    EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 2)), Quaternion::identity());
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
}

}  // namespace
}  // namespace engine
