#pragma once
// Points in the frame where subsystems plug in (World::AddSystem). The frame:
//   main-thread tasks, Start of new behaviours,
//   per fixed step: FixedUpdate, FixedStep systems (physics, trigger dispatch),
//   Input, Update, Tweens, resumed routines, due delayed calls, Navigation,
//   Animation, LateUpdate, PostLateUpdate (look-at constraints), Render, OnGUI,
//   end-of-frame routines, deferred destruction, scene activation, FrameEnd.
namespace engine {

enum class FramePhase {
    FixedStep,
    Input,
    Tweens,
    Navigation,
    Animation,
    PostLateUpdate,
    Render,
    FrameEnd,  // after scene activation: flushes, frame statistics
};

inline constexpr int kFramePhaseCount = 8;

}  // namespace engine
