/*
 * Fixes the numeric conventions of the vector types: a length below which normalising gives zero,
 * approximate equality, a left-handed space with Y up, and defined results for zero vectors. Most
 * tests work on Vector3, with Vector2 and Vector4 checked where they share a rule. Expected values
 * are small enough to work out by hand.
 */
#include <gtest/gtest.h>

#include "support/MathExpect.h"

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
namespace {

using testing_support::ExpectNear;

// The vector going in and its expected unit form, which is zero at or below the cut-off length.
struct NormalizeCase {
    Vector3 in;
    Vector3 out;
};

TEST(Vector3, NormalizeCutsOffBelowOneHundredThousandth) {
    const NormalizeCase cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, 0, 0}, {0, 0, 0}},
        {{1e-5f, 0, 0}, {0, 0, 0}},     // at the cut-off: zero
        {{2e-5f, 0, 0}, {1, 0, 0}},     // just above: unit
        {{0, -1e-6f, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        ExpectNear(c.in.normalized(), c.out);
        // The in-place form must agree with normalized(), cut-off included.
        Vector3 v = c.in;
        v.Normalize();
        ExpectNear(v, c.out);
    }
    EXPECT_EQ(Vector2(1e-6f, 0).normalized().x, 0.0f);
    EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).normalized().w, 0.0f);
}

TEST(Vector3, EqualityIsApproximate) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3 + 9e-6f));   // squared 8.1e-11 < 1e-10
    // The squared difference is 4e-10, above the 1e-10 limit. Since nearness does not carry over
    // from pair to pair, == is no basis for hashing or sorting.
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3 + 2e-5f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2.001f, 3));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1, 2 + 9e-6f));
    EXPECT_FALSE(Vector2(1, 2) == Vector2(1, 2.001f));
}

TEST(Vector3, ConstantsFollowLeftHandedYUp) {
    // Read with a left hand: up cross forward gives right, and swapping the operands would give
    // left.
    ExpectNear(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    ExpectNear(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::back(), -Vector3::forward());
    EXPECT_EQ(Vector3::left(), -Vector3::right());
    EXPECT_EQ(Vector3::down(), -Vector3::up());
}

TEST(Vector3, AnglesAndDistances) {
    EXPECT_NEAR(Vector3::Angle(Vector3::right(), Vector3::forward()), 90, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::right(), -Vector3::right()), 180, 1e-4f);
    // The angle to a zero vector is undefined, and 0 is returned instead of NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0);
    // Turning right about up is positive in a left-handed space.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-4f);
    // In 2D the counter-clockwise turn from right to up is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90, 1e-4f);
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5);
}

TEST(Vector3, InterpolationAndSteps) {
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2), {10, 0, 0});
    ExpectNear(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 2), {20, 0, 0});
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    ExpectNear(Vector3::MoveTowards({9, 0, 0}, {10, 0, 0}, 3), {10, 0, 0});
    // The length 50 is cut to 5 by scaling with 0.1, which keeps the direction. The shorter vector
    // below passes unchanged.
    ExpectNear(Vector3::ClampMagnitude({30, 0, 40}, 5), {3, 0, 4});
    ExpectNear(Vector3::ClampMagnitude({0.3f, 0, 0.4f}, 5), {0.3f, 0, 0.4f});
    ExpectNear(Vector2::ClampMagnitude({30, 40}, 5), Vector2(3, 4));
}

TEST(Vector3, ProjectionsAndReflection) {
    // The length of the second vector cancels out: 4 * 2 / (2 * 2) * 2 = 4.
    ExpectNear(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0});
    ExpectNear(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
    ExpectNear(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5});
    // A zero normal defines no plane, so the vector comes back whole, matching the zero projection
    // above.
    ExpectNear(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::zero()), {3, 4, 5});
    // Reflection takes off twice the part along the normal: y goes from -1 to -1 + 2 = 1.
    ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0});
    ExpectNear(Vector3::Scale({1, 2, 3}, {2, 3, 4}), {2, 6, 12});
}

TEST(Vector3, ConvertsToAndFromVector2) {
    // Both conversions are implicit: going up fills z with 0, going down drops it silently.
    Vector3 v = Vector2(1, 2);
    ExpectNear(v, {1, 2, 0});
    Vector2 w = Vector3(4, 5, 6);
    EXPECT_EQ(w, Vector2(4, 5));
}

}  // namespace
}  // namespace engine
