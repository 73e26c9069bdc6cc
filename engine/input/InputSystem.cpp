/*
 * Runs one frame of input for a world: clear old edges, carry out a pending release, apply queued
 * events, poll the source and apply its events, then ease the axes. Requests made between frames
 * are only stored, so the state changes at a single point of the frame.
 */
#include "engine/input/InputSystem.h"

#include <string>

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/GuardedCall.h"
#include "engine/platform/Log.h"

namespace engine {

InputSystem::InputSystem(World& world) : world_(world) {
    queued_.reserve(64);
    frame_.reserve(64);
    world_.AddSystem(FramePhase::Input, this);
    Application::AddListener(this);
}

InputSystem::~InputSystem() {
    Application::RemoveListener(this);
    world_.RemoveSystem(FramePhase::Input, this);
}

void InputSystem::SetSource(std::unique_ptr<InputSource> source) {
    source_ = std::move(source);
    // The release waits for the next Run, because up edges raised now would be wiped by its
    // BeginFrame before Update could read them.
    releaseAll_ = true;
}

void InputSystem::Deliver(const InputEvent& event) {
    if (state_.Apply(event)) return;
    // A device can report a finger we never saw go down; say so once.
    if (ignored_++ == 0)
        Debug::LogWarning("Input: ignored an input event (type " + std::to_string(static_cast<int>(event.type)) +
                          ", id " + std::to_string(event.id) + "); further ones are only counted");
}

void InputSystem::Run(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    state_.BeginFrame();
    if (releaseAll_) {
        state_.ReleaseAll();
        releaseAll_ = false;
    }
    for (const InputEvent& e : queued_) Deliver(e);
    // Cleared before the poll, so an event that the source queues while being polled stays for the
    // next frame.
    queued_.clear();
    if (source_) {
        frame_.clear();
        const Clock& clock = world_.clock();
        const InputPoll poll{clock.frameCount(), clock.time(), clock.unscaledTime()};
        InvokeGuardedAt("InputSource.Poll", [&] { source_->Poll(poll, frame_); });
        for (const InputEvent& e : frame_) Deliver(e);
    }
    // Last, so an axis set by this frame's events starts to move in the same frame.
    state_.EndFrame(static_cast<float>(world_.clock().unscaledDeltaTime()));
}

}  // namespace engine
