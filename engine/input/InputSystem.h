#pragma once
// The per-world input: samples the input source once a frame in the Input
// phase (before Update) into the InputState that `Input` reads. Made on first
// use: `world.Service<InputSystem>()`. When the app loses focus or is paused,
// everything held is let go at the next Input phase (fingers read Canceled,
// buttons up), so no press outlives the player looking away.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/System.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"
#include "engine/platform/ApplicationListener.h"

namespace engine {

class World;

class InputSystem final : public System, private ApplicationListener {
public:
    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The source polled each frame (none: only queued events). Replacing the
    // source lets go of everything the old one held.
    void SetSource(std::unique_ptr<InputSource> source);
    template <class T, class... Args>
    T& UseSource(Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *made;
        SetSource(std::move(made));
        return ref;
    }
    InputSource* source() const { return source_.get(); }

    // Delivered at the next Input phase, before the source's events.
    void Queue(const InputEvent& event) { queued_.push_back(event); }
    // Lets go of every button, finger and axis (the app lost focus).
    void ReleaseAll() { releaseAll_ = true; }

    const InputState& state() const { return state_; }
    // Events that did not apply (unknown finger or button, too many touches).
    int ignoredEvents() const { return ignored_; }

    void Run(FramePhase phase) override;

private:
    void OnApplicationFocus(bool hasFocus) override {
        if (!hasFocus) ReleaseAll();
    }
    void OnApplicationPause(bool paused) override {
        if (paused) ReleaseAll();
    }
    void Deliver(const InputEvent& event);

    World& world_;
    InputState state_;
    std::unique_ptr<InputSource> source_;
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> frame_;
    int ignored_ = 0;
    bool releaseAll_ = false;
};

}  // namespace engine
