#pragma once
// Caps the frame rate by blocking the main thread at the end of each frame:
// vertical sync off, the engine's own limit out of the way (9999), then after
// every frame the due time moves on by 1 / TargetFrameRate and the thread
// sleeps until 10 ms before it and busy-waits the rest. The due time is never
// reset, so after a slow frame the next ones run without waiting until the
// schedule is met again.
//
// It paces by real time: the headless engine clock does not move while a frame
// waits, so the pacing clock is the wall clock unless a test gives its own.
#include "engine/core/MonoBehaviour.h"
#include "engine/time/Routine.h"
#include "gameplay/debug/FramePacingClock.h"

class FrameRateManager : public engine::MonoBehaviour {
public:
    int MaxRate = 9999;
    float TargetFrameRate = 60.0f;
    // Real time (seconds) at which the current frame is due to end.
    float currentFrameTime = 0.0f;

    // Before the component is created (tests); the wall clock otherwise.
    static void SetClock(CorvatGames::FramePacingClock* clock);

    void Awake() override;
    engine::Routine WaitForNextFrame();
};
