/*
 * Checks that the fixture seeds randomness with a fixed value, makes its own world the current one
 * and captures logged errors.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "engine/math/Random.h"

namespace {

class Fixture : public engine::testing::WorldFixture {};

TEST_F(Fixture, RandomnessIsSeededTheSameForEveryTest) {
    const float first = engine::Random::value();
    // Seeding again replays the sequence from its start, so an equal first value shows that the
    // fixture had already used kSeed.
    SeedRandom(kSeed);
    EXPECT_EQ(engine::Random::value(), first);
}

TEST_F(Fixture, OwnsTheCurrentWorldAndCapturesTheLog) {
    EXPECT_EQ(engine::World::Current(), &world());
    engine::Debug::LogError("arrow lost");
    EXPECT_EQ(errorCount(), 1);
    EXPECT_TRUE(log().Contains("arrow lost"));
}

}  // namespace
