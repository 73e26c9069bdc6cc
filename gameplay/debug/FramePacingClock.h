#pragma once
// The real clock a frame limiter paces by: seconds since the process started
// and a main-thread sleep. The default reads the wall clock and really sleeps;
// tests put a clock of their own in its place.
namespace CorvatGames {

class FramePacingClock {
public:
    virtual ~FramePacingClock() = default;
    virtual double Now() = 0;
    virtual void SleepMilliseconds(int milliseconds) = 0;

    // The wall clock, shared by every limiter.
    static FramePacingClock& System();
};

}  // namespace CorvatGames
