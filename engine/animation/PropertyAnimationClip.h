#pragma once
// A clip of the simple clip player (Animation): float properties driven by
// keyframe curves, each written through a setter (a UI colour's alpha, a
// bar's fill). Keys are interpolated linearly and held before the first and
// after the last.
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct PropertyKeyframe {
    float time = 0.0f;
    float value = 0.0f;
};

struct PropertyCurve {
    std::vector<PropertyKeyframe> keys;  // by time
    std::function<void(float)> setter;

    float Evaluate(float time) const;
};

enum class WrapMode {
    Once,          // stops at the end (the last key's values stay)
    Loop,          // starts over
    ClampForever,  // holds the end and counts as playing
};

struct PropertyAnimationClip {
    std::string name;
    float length = 0.0f;  // seconds; 0: the last key's time
    WrapMode wrapMode = WrapMode::Once;
    std::vector<PropertyCurve> curves;

    float Duration() const;
};

}  // namespace engine
