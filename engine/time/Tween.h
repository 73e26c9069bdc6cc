#pragma once
// Handle to a running tween, for chaining settings right after creation:
//
//   DOMove(transform(), target, 0.5f).SetEase(Ease::Linear).OnComplete([this] { Arrive(); });
//
// Tweens run in game time in the frame's Tweens phase (after Update, before timed routines
// resume), in creation order, so of two tweens on one property the newer one wins. A tween
// first advances in the frame it was made in (one made in the Tweens phase itself, say by
// an OnComplete, first advances in the next frame). Its start value is read when it first
// advances after its delay; on completion the end value is set exactly, OnUpdate runs a
// last time, then OnComplete. A tween ends with its target (the transform of a transform
// tween, or SetTarget) and with its link (SetLink). A handle to an ended tween does nothing.
#include <cstdint>
#include <functional>

#include "engine/core/SlotMap.h"

#include "engine/time/TweenEase.h"

namespace engine {

class Object;
class TweenManager;

class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Seconds of game time before the tween starts (only before it has started).
    Tween& SetDelay(float seconds);
    // Called after every advance, including the last.
    Tween& OnUpdate(std::function<void()> callback);
    // Called once when the tween reaches its end (not when it is killed). May start tweens.
    Tween& OnComplete(std::function<void()> callback);
    // Kill-by-target key (Tweens::Kill(target)); the tween also ends when it is destroyed.
    Tween& SetTarget(const Object& target);
    // The tween ends when this object is destroyed.
    Tween& SetLink(const Object& link);
    // Advance by unscaled time instead of game time.
    Tween& SetUpdate(bool ignoreTimeScale);

    // Ends the tween; with complete, first sets its end value and runs OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    bool IsActive() const;
    float Duration() const;
    // Seconds advanced so far, delay included.
    float Elapsed() const;

    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenManager;
    Tween(TweenManager* manager, SlotId id) : manager_(manager), id_(id) {}

    TweenManager* manager_ = nullptr;
    SlotId id_;
};

}  // namespace engine
