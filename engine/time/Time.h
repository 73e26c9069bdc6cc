#pragma once
// Static view of the current world's clock, in seconds. Game time is scaled
// by timeScale; inside FixedUpdate deltaTime and time read the fixed step.
// With no world every value reads 0 (and setters are ignored).
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    // Scales the frame delta, the physics step rate, waits, delayed calls and tweens.
    static void SetTimeScale(float scale);
    static std::int64_t frameCount();
    static float realtimeSinceStartup();
    static bool inFixedTimeStep();
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // Frames per second the real clock paces to; -1: as fast as it can.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
