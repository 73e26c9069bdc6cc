#include "engine/time/Clock.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
// More catch-up steps than this in one frame means the simulation cannot keep
// up; the rest are dropped rather than stalling the frame further.
constexpr int kMaxFixedStepsPerFrame = 16;
// Scaled time is a sum of products; allow for rounding when comparing it with
// the fixed-step grid.
constexpr double kFixedStepTolerance = 1e-9;
}  // namespace

Clock::Clock() : startReal_(std::chrono::steady_clock::now()), lastFrameReal_(startReal_) {}

void Clock::SetMode(Mode mode) {
    mode_ = mode;
    lastFrameReal_ = std::chrono::steady_clock::now();
}

namespace {
// Durations must be finite and positive: an infinite one makes game time
// infinite at the next frame, NaN poisons every sum it enters.
bool ValidDuration(double seconds) { return seconds > 0.0 && std::isfinite(seconds); }
}  // namespace

void Clock::SetFrameTime(double seconds) {
    if (!ValidDuration(seconds)) {
        Debug::LogError("Clock: frame time must be a finite value > 0");
        return;
    }
    frameTime_ = seconds;
}

void Clock::SetFixedDeltaTime(double seconds) {
    if (!ValidDuration(seconds)) {
        Debug::LogError("Clock: fixed delta time must be a finite value > 0");
        return;
    }
    fixedDeltaTime_ = seconds;
}

void Clock::SetTimeScale(double scale) {
    if (!(scale >= 0.0) || std::isinf(scale)) {
        Debug::LogError("Clock: time scale must be a finite value >= 0");
        return;
    }
    timeScale_ = scale;
}

void Clock::SetMaximumDeltaTime(double seconds) {
    if (!ValidDuration(seconds)) {
        Debug::LogError("Clock: maximum delta time must be a finite value > 0");
        return;
    }
    maximumDeltaTime_ = seconds;
}

int Clock::targetFrameRate() const { return targetFrameRate_ > 0 ? targetFrameRate_ : Application::targetFrameRate(); }

double Clock::realtimeSinceStartup() const {
    if (mode_ == Mode::Headless) return unscaledTime_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startReal_).count();
}

void Clock::BeginFrame() {
    double unscaled = frameTime_;
    if (mode_ == Mode::Real) {
        using namespace std::chrono;
        if (const int fps = targetFrameRate(); fps > 0) {
            auto next = lastFrameReal_ + duration_cast<steady_clock::duration>(duration<double>(1.0 / fps));
            std::this_thread::sleep_until(next);
        }
        auto now = steady_clock::now();
        unscaled = std::min(duration<double>(now - lastFrameReal_).count(), maximumDeltaTime_);
        lastFrameReal_ = now;
    }
    ++frameCount_;
    unscaledDeltaTime_ = unscaled;
    deltaTime_ = unscaled * timeScale_;
    unscaledTime_ += unscaled;
    time_ += deltaTime_;
    fixedStepsThisFrame_ = 0;
}

bool Clock::BeginFixedStep() {
    if (fixedTime_ + fixedDeltaTime_ > time_ + kFixedStepTolerance) return false;
    if (fixedStepsThisFrame_ == kMaxFixedStepsPerFrame) {
        // Drop the backlog: keep the grid, skip to the latest step not past time.
        fixedTime_ += std::floor((time_ + kFixedStepTolerance - fixedTime_) / fixedDeltaTime_) * fixedDeltaTime_;
        return false;
    }
    ++fixedStepsThisFrame_;
    fixedTime_ += fixedDeltaTime_;
    inFixedTimeStep_ = true;
    return true;
}

}  // namespace engine
