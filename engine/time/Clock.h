#pragma once
// A world's clock. Headless (the default) steps a fixed frame time so runs
// are deterministic; the real clock measures wall time. Game time is scaled
// by the time scale; the fixed (physics) steps follow scaled time, so the
// time scale also scales their rate.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    enum class Mode { Headless, Real };

    static constexpr double kDefaultFrameTime = 1.0 / 64.0;
    static constexpr double kDefaultFixedDeltaTime = 1.0 / 64.0;

    Clock();

    void SetMode(Mode mode);
    Mode mode() const { return mode_; }
    // Durations below must be finite and > 0; other values are refused (logged).
    // Frame time of the headless clock.
    void SetFrameTime(double seconds);
    double frameTime() const { return frameTime_; }
    void SetFixedDeltaTime(double seconds);
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetTimeScale(double scale);
    double timeScale() const { return timeScale_; }
    // Cap on one frame's unscaled delta for the real clock.
    void SetMaximumDeltaTime(double seconds);
    double maximumDeltaTime() const { return maximumDeltaTime_; }
    // Frames per second the real clock paces to; <= 0: the application's
    // setting (Application::targetFrameRate), and if that is unset as fast as possible.
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const;

    // Inside a fixed step these read the fixed values, as FixedUpdate expects.
    double deltaTime() const { return inFixedTimeStep_ ? fixedDeltaTime_ : deltaTime_; }
    double unscaledDeltaTime() const { return inFixedTimeStep_ ? fixedDeltaTime_ : unscaledDeltaTime_; }
    double time() const { return inFixedTimeStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    double realtimeSinceStartup() const;
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedTimeStep() const { return inFixedTimeStep_; }

    // Driven by the World.
    void BeginFrame();
    // Enters the next due fixed step; false when fixed time has caught up.
    bool BeginFixedStep();
    void EndFixedStep() { inFixedTimeStep_ = false; }

private:
    Mode mode_ = Mode::Headless;
    double frameTime_ = kDefaultFrameTime;
    double fixedDeltaTime_ = kDefaultFixedDeltaTime;
    double timeScale_ = 1.0;
    double maximumDeltaTime_ = 1.0 / 3.0;
    int targetFrameRate_ = -1;

    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    std::int64_t frameCount_ = 0;
    int fixedStepsThisFrame_ = 0;
    bool inFixedTimeStep_ = false;

    std::chrono::steady_clock::time_point startReal_;
    std::chrono::steady_clock::time_point lastFrameReal_;
};

}  // namespace engine
