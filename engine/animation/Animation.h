#pragma once
// The simple clip player: named property clips, one playing at a time.
// Updated in the animation phase with the scaled frame time.
// - Play() starts the default clip (the first added, or SetClip's) from its
//   start and writes its first values at once; playing a clip that is already
//   playing does not rewind it.
// - Stop() rewinds and stops; the properties keep the values last written.
// - playAutomatically plays the default clip in the first animation update
//   after the component becomes enabled and active (off unless the template
//   sets it; it may be set after the component is added).
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/PropertyAnimationClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AnimationSystem;

class Animation : public Behaviour {
public:
    Animation();
    ~Animation() override;

    void AddClip(PropertyAnimationClip clip);
    int clipCount() const { return static_cast<int>(clips_.size()); }
    // Name of the default clip ("" when there is none); SetClip picks it by name.
    const std::string& clip() const;
    bool SetClip(std::string_view name);

    bool Play();
    bool Play(std::string_view clipName);
    void Stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view clipName) const;
    float time() const { return time_; }

    bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

    void AnimationUpdate(float dt);

protected:
    void OnEnable() override;

private:
    bool PlayIndex(int index);
    int Find(std::string_view name) const;
    void Sample(const PropertyAnimationClip& clip, float t);

    std::vector<PropertyAnimationClip> clips_;
    int defaultClip_ = 0;
    int playing_ = -1;
    float time_ = 0.0f;
    bool playAutomatically_ = false;
    bool autoPlayPending_ = false;
    AnimationSystem* system_;
};

}  // namespace engine
