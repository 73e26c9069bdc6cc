/*
 * Gives the current time from a replaceable source, or from the system clock when none is set.
 */
#include "engine/platform/LocalClock.h"

#include <mutex>

namespace engine {
namespace {

std::mutex mutex;
std::function<LocalClock::TimePoint()>& Source() {
    static std::function<LocalClock::TimePoint()> source;
    return source;
}

}  // namespace

LocalClock::TimePoint LocalClock::Now() {
    std::lock_guard lock(mutex);
    // The source runs under the mutex, so it must not call LocalClock back.
    return Source() ? Source()() : std::chrono::system_clock::now();
}

void LocalClock::SetSource(std::function<TimePoint()> source) {
    std::lock_guard lock(mutex);
    Source() = std::move(source);
}

}  // namespace engine
