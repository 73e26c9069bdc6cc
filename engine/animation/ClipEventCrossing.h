#pragma once
// Which clip events a stretch of playback passes. Playback time is unwrapped
// (a looping clip keeps counting past its length), so a frame that spans
// several loops passes each event once per loop, in time order.
//
// Interval rule: (t0, t1], plus t0 itself when the stretch begins the state
// (`includeStart`). So an event at 0 fires when the state starts and at each
// new loop; an event at the clip's length fires at the end of each loop; an
// event is never fired twice for the same pass. A non-looping clip passes
// each event at most once.
//
// Bounded: a stretch that spans more loops than kMaxLoopsPerPass (a hitch, a
// very short clip played fast) walks only its last kMaxLoopsPerPass loops,
// and one call passes at most kMaxEventsPerPass events; the rest are dropped.
#include <cmath>

#include "engine/animation/AnimatorController.h"

namespace engine {

inline constexpr int kMaxLoopsPerPass = 8;
inline constexpr int kMaxEventsPerPass = 64;

// Calls fn(const AnimationEvent&) for each event passed; stops early (and
// returns false) when fn returns false.
template <class Fn>
bool ForEachCrossedEvent(const AnimationClip& clip, double t0, double t1, bool includeStart, Fn&& fn) {
    if (clip.events.empty() || !(t1 >= t0)) return true;
    const double length = clip.length;
    auto passed = [&](double at) { return (at > t0 || (includeStart && at == t0)) && at <= t1; };
    int delivered = 0;
    auto deliver = [&](const AnimationEvent& e) { return ++delivered > kMaxEventsPerPass || fn(e); };
    if (!clip.loop) {
        for (const AnimationEvent& e : clip.events)
            if (passed(e.time) && !deliver(e)) return false;
        return true;
    }
    const double firstLoop = std::floor(t0 / length);
    const double lastLoop = std::floor(t1 / length);
    // An event at the clip's end in the loop before t0's belongs to t0's start.
    double k = firstLoop > 0.0 ? firstLoop - 1.0 : 0.0;
    if (lastLoop - k >= kMaxLoopsPerPass) k = lastLoop - (kMaxLoopsPerPass - 1);
    // Counted in ints: past 2^53 loops, k + 1 == k.
    for (int walked = 0; walked < kMaxLoopsPerPass && k <= lastLoop; ++walked, k += 1.0) {
        const double base = k * length;
        for (const AnimationEvent& e : clip.events) {
            if (delivered >= kMaxEventsPerPass) return true;
            if (passed(base + e.time) && !deliver(e)) return false;
        }
    }
    return true;
}

// Seconds of clip the stretch really plays: a non-looping clip holds its last
// pose past its end (root motion stops there).
inline double ClipAdvance(const AnimationClip& clip, double t0, double t1) {
    if (clip.loop) return t1 - t0;
    const double length = clip.length;
    auto clamp = [length](double t) { return t < 0.0 ? 0.0 : (t > length ? length : t); };
    return clamp(t1) - clamp(t0);
}

}  // namespace engine
