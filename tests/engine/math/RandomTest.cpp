/*
 * Checks two generators: Random, whose single state is shared through static calls, and
 * SystemRandom, where each object has its own. Tests that draw from Random first set its state,
 * because they would otherwise depend on what ran before. Exact values guard the sequences, and
 * loops over many draws guard the ranges.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/math/Random.h"
#include "engine/math/SystemRandom.h"

namespace engine {
namespace {

TEST(Random, SeedReproducesTheSameSequence) {
    Random::InitState(1234);
    float first[8];
    for (float& f : first) f = Random::value();
    Random::InitState(1234);
    for (float f : first) EXPECT_EQ(Random::value(), f);
    Random::InitState(1235);
    EXPECT_NE(Random::value(), first[0]);
    // The generator is xorshift128 from the documented seeding, so these numbers hold
    // on every platform.
    Random::InitState(42);
    Random::State s = Random::state();
    EXPECT_EQ(s.s0, 42u);
    // Each seed word follows from the one before, in unsigned arithmetic that wraps at 32 bits.
    EXPECT_EQ(s.s1, 42u * 1812433253u + 1u);
    // The next word is worked out here from s0 and s3 alone, apart from the generator's own code.
    const std::uint32_t t = s.s0 ^ (s.s0 << 11);
    const std::uint32_t expected = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    EXPECT_EQ(Random::NextUInt(), expected);
    // A saved state resumes where it was.
    Random::State saved = Random::state();
    int a = Random::Range(0, 1000);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0, 1000), a);
}

struct IntRangeCase {
    int min, max;
};

TEST(Random, IntRangeExcludesTheUpperBound) {
    Random::InitState(7);
    // The widest row spans 4294967295, which does not fit an int, so the width must not be
    // computed in signed arithmetic. {0, 1} can only give 0.
    const IntRangeCase cases[] = {{0, 10}, {-5, 5}, {0, 1}, {-2147483647 - 1, 2147483647}, {3, 4}};
    for (const auto& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
        }
    }
    std::set<int> seen;
    // 2000 draws over ten values reach them all, and the fixed seed gives the same draws on each
    // run.
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 10));
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed int range returns its first argument, whereas the reversed float range
    // below still draws between the two.
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random::InitState(99);
    for (int i = 0; i < 5000; ++i) {
        float v = Random::Range(0.9f, 1.1f);
        ASSERT_GE(v, 0.9f);
        ASSERT_LE(v, 1.1f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    float swapped = Random::Range(3.0f, 1.0f);
    EXPECT_GE(swapped, 1.0f);
    EXPECT_LE(swapped, 3.0f);
    // Both ends come out exactly: states whose next word has the low 23 bits all set / all clear.
    Random::SetState({0, 0, 0, 0x7FFFF0u});
    EXPECT_EQ(Random::Range(0.9f, 1.1f), 1.1f);
    // The next word is 0, since s0 and s3 are 0. The 1 in s1 keeps the state from being all zero,
    // which xorshift cannot leave.
    Random::SetState({0, 1, 0, 0});
    EXPECT_EQ(Random::Range(0.9f, 1.1f), 0.9f);
}

TEST(Random, ShapesStayInsideTheirBounds) {
    Random::InitState(5);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
        Quaternion q = Random::rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

TEST(SystemRandom, SeededSequencesRepeatAndStayInRange) {
    SystemRandom a(2024), b(2024), c(2025);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Next(0, 100);
        EXPECT_EQ(x, b.Next(0, 100));
        // c is drawn once per round like a and b. Single values may coincide, so one difference in
        // 100 is enough.
        if (x != c.Next(0, 100)) differs = true;
    }
    EXPECT_TRUE(differs);
    SystemRandom r(1);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_GE(r.Next(), 0);
        ASSERT_LT(r.Next(), 2147483647);
        int v = r.Next(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        ASSERT_LT(r.Next(7), 7);
        double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    // A limit of zero or less gives 0, and an empty or reversed range gives its lower argument.
    EXPECT_EQ(r.Next(0), 0);
    EXPECT_EQ(r.Next(-4), 0);
    EXPECT_EQ(r.Next(9, 9), 9);
    EXPECT_EQ(r.Next(9, 3), 9);
}

// The sequences a seed gives are part of the contract (a seed replays a run on any
// platform): pinned here so that a change to either generator shows.
TEST(Random, SeedFortyTwoGivesThePinnedSequences) {
    Random::InitState(42);
    const std::uint32_t global[] = {4076870683u, 2922739962u, 1700172395u, 2620808347u};
    for (std::uint32_t v : global) EXPECT_EQ(Random::NextUInt(), v);
    SystemRandom own(42);
    // Seed 42 gives another sequence here than in Random, so the two lists are not
    // interchangeable.
    const std::uint32_t perObject[] = {3270867926u, 1795671209u, 1924641435u, 1143034755u};
    for (std::uint32_t v : perObject) EXPECT_EQ(own.NextUInt(), v);
}

TEST(SystemRandom, UnseededGeneratorsDiffer) {
    SystemRandom a, b;
    bool differs = false;
    // Several draws are allowed because two independent generators may agree on one by chance.
    for (int i = 0; i < 8 && !differs; ++i) differs = a.Next() != b.Next();
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace engine
