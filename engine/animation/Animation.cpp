/*
 * Plays property clips by evaluating their curves at a time and handing the values to setters. The
 * constructor registers the component with the world's AnimationSystem, whose updates advance the
 * one shared clock, time_. Starting a clip and stepping it both end in Sample, and playing_ holds
 * the index of the running clip, or -1.
 */
#include "engine/animation/Animation.h"

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

Animation::Animation() : system_(&gameObject().world().Service<AnimationSystem>()) { system_->Add(*this); }

Animation::~Animation() { system_->Remove(*this); }

void Animation::AddClip(PropertyAnimationClip clip) { clips_.push_back(std::move(clip)); }

const std::string& Animation::clip() const {
    static const std::string none;
    // The result is a reference, so with no clips it needs a static empty string to refer to.
    return defaultClip_ < clipCount() ? clips_[static_cast<std::size_t>(defaultClip_)].name : none;
}

bool Animation::SetClip(std::string_view name) {
    const int i = Find(name);
    if (i < 0) return false;
    defaultClip_ = i;
    return true;
}

int Animation::Find(std::string_view name) const {
    for (int i = 0; i < clipCount(); ++i)
        if (clips_[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

bool Animation::Play() { return PlayIndex(defaultClip_); }

bool Animation::Play(std::string_view clipName) {
    const int i = Find(clipName);
    if (i < 0) {
        Debug::LogWarning("Animation on '" + gameObject().name() + "': no clip \"" + std::string(clipName) + "\"");
        return false;
    }
    return PlayIndex(i);
}

bool Animation::PlayIndex(int index) {
    if (index < 0 || index >= clipCount()) return false;
    if (playing_ == index) return true;
    playing_ = index;
    time_ = 0.0f;
    // State is set before sampling, so a setter that queries or stops this player sees the new
    // clip.
    Sample(clips_[static_cast<std::size_t>(index)], 0.0f);
    return true;
}

void Animation::Stop() {
    playing_ = -1;
    time_ = 0.0f;
}

bool Animation::IsPlaying(std::string_view clipName) const {
    return playing_ >= 0 && clips_[static_cast<std::size_t>(playing_)].name == clipName;
}

void Animation::OnEnable() { autoPlayPending_ = true; }

void Animation::Sample(const PropertyAnimationClip& clip, float t) {
    for (const PropertyCurve& curve : clip.curves)
        if (curve.setter) InvokeGuarded(this, "Animation curve", [&] { curve.setter(curve.Evaluate(t)); });
}

void Animation::AnimationUpdate(float dt) {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playAutomatically_ && playing_ < 0) {
            Play();
            // Play has just written the values at time 0; returning keeps this frame's dt from
            // being added on top.
            return;
        }
    }
    if (playing_ < 0) return;
    const int index = playing_;
    const PropertyAnimationClip& clip = clips_[static_cast<std::size_t>(index)];
    const float duration = clip.Duration();
    time_ += dt;
    if (clip.wrapMode == WrapMode::Loop) {
        // time_ keeps growing and is wrapped here: 5 s into a 2 s clip samples at 1 s. A zero
        // duration would make fmod return NaN.
        Sample(clip, duration > 0.0f ? std::fmod(time_, duration) : 0.0f);
        return;
    }
    if (time_ < duration) {
        Sample(clip, time_);
        return;
    }
    // An overshooting step still lands on the end values: 0.95 s plus 0.1 s in a 1 s clip samples
    // at 1 s.
    Sample(clip, duration);
    // Once ends here; a setter may have started another clip meanwhile.
    if (clip.wrapMode == WrapMode::Once && playing_ == index) Stop();
}

}  // namespace engine
