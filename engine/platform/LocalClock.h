#pragma once
// The device's wall clock, for what is measured in calendar time (play time between two
// level events, dates in log lines). Tests set a fixed or stepped clock.
#include <chrono>
#include <functional>

namespace engine {

class LocalClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Null gives the system clock back.
    static void SetSource(std::function<TimePoint()> source);
    // Seconds from a to b (negative when b is earlier).
    static double SecondsBetween(TimePoint a, TimePoint b) { return std::chrono::duration<double>(b - a).count(); }
};

}  // namespace engine
