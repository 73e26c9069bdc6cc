/*
 * Paces frames with an endless routine that Awake starts once the first due time is set. Both read
 * time through Clock(), which prefers the clock given to SetClock.
 */
#include "gameplay/debug/FrameRateManager.h"

#include "engine/platform/QualitySettings.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Time.h"

namespace {
CorvatGames::FramePacingClock* g_clock = nullptr;

CorvatGames::FramePacingClock& Clock() {
    return g_clock != nullptr ? *g_clock : CorvatGames::FramePacingClock::System();
}
}  // namespace

// The clock is not owned and must outlive its use; null brings the system clock back.
void FrameRateManager::SetClock(CorvatGames::FramePacingClock* clock) { g_clock = clock; }

void FrameRateManager::Awake() {
    engine::QualitySettings::SetVSyncCount(0);
    engine::Time::SetTargetFrameRate(MaxRate);
    currentFrameTime = static_cast<float>(Clock().Now());
    StartCoroutine("WaitForNextFrame", WaitForNextFrame());
}

engine::Routine FrameRateManager::WaitForNextFrame() {
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        // No rate to keep (0, negative or not a number) paces nothing rather than wait forever.
        if (!(TargetFrameRate > 0.0f)) continue;
        CorvatGames::FramePacingClock& clock = Clock();
        currentFrameTime += 1.0f / TargetFrameRate;
        float t = static_cast<float>(clock.Now());
        // At 60 a second, 2 ms past the old due time, 16.7 - 2 - 10 leaves 4.7, cut to 4 ms.
        const float sleep = currentFrameTime - t - 0.01f;
        if (sleep > 0.0f) clock.SleepMilliseconds(static_cast<int>(sleep * 1000.0f));
        while (t < currentFrameTime) t = static_cast<float>(clock.Now());
    }
}
