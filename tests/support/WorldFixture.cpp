#include "WorldFixture.h"

#include "engine/math/Random.h"

namespace engine::testing {

WorldFixture::WorldFixture() : world_(std::make_unique<World>()) { SeedRandom(kSeed); }

namespace {
// Deletes while the pointer is still set, so teardown callbacks may use world().
void DestroyWorld(std::unique_ptr<World>& world) {
    if (!world) return;
    delete world.get();
    (void)world.release();
}
}  // namespace

WorldFixture::~WorldFixture() { DestroyWorld(world_); }

void WorldFixture::TearDown() { DestroyWorld(world_); }

void WorldFixture::SeedRandom(std::uint32_t seed) { Random::InitState(static_cast<int>(seed)); }

void WorldFixture::ResetWorld() {
    DestroyWorld(world_);
    world_ = std::make_unique<World>();
}

}  // namespace engine::testing
