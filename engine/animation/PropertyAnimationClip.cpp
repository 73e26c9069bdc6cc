/*
 * Samples keyframe curves by linear interpolation and works out how long a clip lasts.
 */
#include "engine/animation/PropertyAnimationClip.h"

#include <algorithm>

namespace engine {

float PropertyCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // With time between the first and last key, both neighbours exist. Keys (0, 0) and (2, 10) at
    // time 0.5 give 2.5.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const PropertyKeyframe& k) { return t < k.time; });
    const PropertyKeyframe& b = *after;
    const PropertyKeyframe& a = *(after - 1);
    const float span = b.time - a.time;
    return span > 0.0f ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
}

// A positive length wins over the keys; with neither, the result is 0.
float PropertyAnimationClip::Duration() const {
    if (length > 0.0f) return length;
    float end = 0.0f;
    for (const PropertyCurve& c : curves)
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    return end;
}

}  // namespace engine
