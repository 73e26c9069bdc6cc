#pragma once
// A fresh headless World per test: fixed 1/64 s frames and physics steps,
// seeded randomness and a captured log. Step with StepFrames/StepSeconds and
// assert on what the objects show or the log holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine::testing {

class WorldFixture : public ::testing::Test {
protected:
    static constexpr std::uint32_t kSeed = 20240611;
    static constexpr double kFrame = 1.0 / 64.0;

    WorldFixture();
    ~WorldFixture() override;
    // The world goes here, while the derived fixture's members (journals the
    // teardown callbacks write to) still live.
    void TearDown() override;

    World& world() { return *world_; }
    LogCapture& log() { return log_; }

    void StepFrames(int frames = 1) { world_->StepFrames(frames); }
    void StepSeconds(double seconds) { world_->StepSeconds(seconds); }
    GameObject& Create(std::string_view name = "GameObject", Transform* parent = nullptr) {
        return GameObject::Create(name, parent);
    }
    // Seeds every engine random generator (done with kSeed before each test).
    void SeedRandom(std::uint32_t seed);
    // Replaces the world with a fresh one (statics holding handles keep them).
    void ResetWorld();
    int errorCount() const { return log_.Count(LogLevel::Error); }

private:
    LogCapture log_;
    std::unique_ptr<World> world_;
};

}  // namespace engine::testing
