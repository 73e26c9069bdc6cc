// Particle systems: what reads as playing, frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

class ParticleSystemTest : public testing::WorldFixture {
protected:
    // The settings go in with AddComponent, so the component has them from its creation: with
    // playOnAwake set, the system already plays when this returns. A parent links the new object
    // below another system's.
    ParticleSystem& Make(float duration, bool loop, bool playOnAwake, Transform* parent = nullptr) {
        ParticleSystem::MainModule m;
        m.duration = duration;
        m.loop = loop;
        m.playOnAwake = playOnAwake;
        return Create("Effect", parent).AddComponent<ParticleSystem>(m);
    }
};

TEST_F(ParticleSystemTest, ANonLoopingSystemPlaysForItsDurationInGameTime) {
    ParticleSystem& ps = Make(1.0f, false, false);
    EXPECT_FALSE(ps.isPlaying());
    world().clock().SetTimeScale(0.5);  // half speed: 1 s of effect takes 2 s
    ps.Play();
    struct Row {
        int frames;  // stepped since the last row
        bool playing;
    };
    // A frame is 1/64 s and the time scale halves it, so each frame moves the effect by 1/128 s.
    // After 64 + 63 = 127 frames it is just short of 1 s, and frame 128 ends it. The last row
    // shows that it stays stopped.
    const std::vector<Row> timeline = {{0, true}, {64, true}, {63, true}, {1, false}, {64, false}};
    int at = 0;
    for (const Row& r : timeline) {
        StepFrames(r.frames);
        at += r.frames;
        EXPECT_EQ(ps.isPlaying(), r.playing) << "after " << at << " frames";
        EXPECT_EQ(ps.isStopped(), !r.playing) << "after " << at << " frames";
    }
    ps.Play();  // a finished system starts again
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.playCount(), 2);
}

TEST_F(ParticleSystemTest, ALoopingSystemPlaysUntilStoppedAndPlayDoesNotRestartIt) {
    ParticleSystem& ps = Make(2.0f, true, false);
    ps.Play();
    // 5 s over a 2 s loop is two full rounds and 1 s of the third, hence the time of 1.
    StepSeconds(5.0);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_NEAR(ps.time(), 1.0f, 1e-4f);
    // Play on a system that is already playing neither rewinds it nor counts as another start.
    ps.Play();
    EXPECT_EQ(ps.playCount(), 1);
    EXPECT_NEAR(ps.time(), 1.0f, 1e-4f);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    // Stop rewinds to 0, unlike Pause, which holds the time.
    EXPECT_EQ(ps.time(), 0.0f);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsOnEveryActivationAndDeactivationStops) {
    ParticleSystem& ps = Make(1.0f, false, true);
    EXPECT_TRUE(ps.isPlaying());
    ps.Emit(3);
    // Twice the duration, so the system has ended by itself before it is deactivated. The playing
    // seen later must then come from the activation.
    StepSeconds(2.0);
    EXPECT_FALSE(ps.isPlaying());
    ps.gameObject().SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.playCount(), 2);
    ps.gameObject().SetActive(false);
    EXPECT_FALSE(ps.isPlaying());
    ParticleSystem& quiet = Make(1.0f, false, false);
    EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystemsUnlessAskedNotTo) {
    ParticleSystem& root = Make(1.0f, true, false);
    ParticleSystem& child = Make(1.0f, true, false, &root.transform());
    ParticleSystem& grandchild = Make(1.0f, true, false, &child.transform());
    root.Play();
    EXPECT_TRUE(child.isPlaying());
    EXPECT_TRUE(grandchild.isPlaying());
    // With false the call stops the root alone. The root is then already stopped when Stop comes
    // again, and that call must still reach down two levels.
    root.Stop(false);
    EXPECT_FALSE(root.isPlaying());
    EXPECT_TRUE(grandchild.isPlaying());
    root.Stop();
    EXPECT_FALSE(grandchild.isPlaying());
}

TEST_F(ParticleSystemTest, APausedSystemHoldsItsTime) {
    ParticleSystem& ps = Make(1.0f, false, false);
    ps.Play();
    StepSeconds(0.5);
    ps.Pause();
    EXPECT_TRUE(ps.isPaused());
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isStopped());
    StepSeconds(3.0);
    EXPECT_NEAR(ps.time(), 0.5f, 1e-4f);
    ps.Play();
    // Playing on from a pause is not a new start.
    EXPECT_EQ(ps.playCount(), 1);
    // 0.5 s was played before the pause. These 31 frames bring it to 63/64 s, and one more
    // completes the second.
    StepSeconds(0.5 - 1.0 / 64.0);
    EXPECT_TRUE(ps.isPlaying());
    StepFrames(1);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, EmittedParticlesAreCappedAndCleared) {
    ParticleSystem& ps = Make(1.0f, false, false);
    ps.main().maxParticles = 10;
    ps.Emit(4);
    // A negative count is ignored: it takes nothing from the 4.
    ps.Emit(-2);
    EXPECT_EQ(ps.particleCount(), 4);
    // 4 + 100 is over the cap, so the count fills up to 10 and the rest is dropped.
    ps.Emit(100);
    EXPECT_EQ(ps.particleCount(), 10);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

}  // namespace
}  // namespace engine
