/*
 * Provides the one shared wall clock, which counts seconds from its own creation at the first
 * System() call.
 */
#include "gameplay/debug/FramePacingClock.h"

#include <chrono>
#include <thread>

namespace CorvatGames {
namespace {

class SystemClock final : public FramePacingClock {
public:
    // Based on steady_clock, so a change of the system time cannot move it backwards.
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    void SleepMilliseconds(int milliseconds) override {
        if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

FramePacingClock& FramePacingClock::System() {
    static SystemClock clock;
    return clock;
}

}  // namespace CorvatGames
