/*
 * Checks the scalar helpers where they are easiest to break: ties, range ends, wrap-around and
 * empty ranges. Rounding and angle differences run from tables, while the other tests call the
 * functions directly. SmoothDamp is stepped in a loop, with its velocity kept by the caller.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

struct RoundCase {
    float in;
    int round, floor, ceil;
};

TEST(Mathf, RoundsHalvesToEvenAndConvertsSafely) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Ties go to the even neighbour, so 0.5 gives 0 but 1.5 gives 2. NaN gives 0, and values
    // beyond int stop at its limits. The lowest int is written as -2147483647 - 1 because
    // 2147483648 does not fit an int literal.
    const RoundCase cases[] = {
        {0.5f, 0, 0, 1},   {1.5f, 2, 1, 2},   {2.5f, 2, 2, 3},     {-0.5f, 0, -1, 0},  {-1.5f, -2, -2, -1},
        {-2.5f, -2, -3, -2}, {2.4f, 2, 2, 3}, {2.6f, 3, 2, 3},     {-2.6f, -3, -3, -2}, {0.0f, 0, 0, 0},
        {nan, 0, 0, 0},    {3e9f, 2147483647, 2147483647, 2147483647},
        {-3e9f, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
    }
}

TEST(Mathf, InterpolationClampsWhereTheNameSaysSo) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 10), 1);
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3, 3, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-2), 0);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
}

struct AngleCase {
    float a, b, delta;
};

TEST(Mathf, AnglesGoTheShortWayRound) {
    // From 10 to 350 is 340, less a full turn -20. Exactly half a turn stays +180, and 181 becomes
    // -179.
    const AngleCase cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 181, -179}, {720, 90, 90}};
    for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " " << c.b;
    // The result is not wrapped: 350 + 20 / 2 is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
}

TEST(Mathf, RepeatAndPingPong) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10, 360), 350);
    // The value runs up to 2 and back with period 4, so 3 is one step down from the top and 5
    // counts as 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1, 2), 1);
}

TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // 0.5 at a million is a relative 5e-7 and passes, while 0.001 at 1 is 1e-3 and fails.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(Mathf, SmoothDampArrivesWithoutOvershoot) {
    float velocity = 0;
    float x = 0;
    for (int i = 0; i < 200; ++i) {
        // velocity is updated by the call and must be kept between frames. 200 steps of 1/64 s
        // make 3.125 s, over ten times the smoothing time.
        x = Mathf::SmoothDamp(x, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 64.0f);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10, 1e-3f);
    // A paused frame moves nothing.
    velocity = 5;
    EXPECT_EQ(Mathf::SmoothDamp(3, 10, velocity, 0.3f, Mathf::Infinity, 0), 3);
}

TEST(Mathf, PowersOfTwo) {
    EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
    EXPECT_EQ(Mathf::NextPowerOfTwo(8), 8);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
    // Zero passes the usual n & (n - 1) bit test, so it has to be excluded separately.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
}

}  // namespace
}  // namespace engine
