/*
 * Draws random numbers and shapes from one process-wide state of four words. NextUInt advances it,
 * value() scales the result to a float, and the vector and rotation functions build on value().
 * Every draw moves the sequence for all later callers, so adding or removing one changes what
 * follows for a given seed.
 */
#include "engine/math/Random.h"

#include <random>

namespace engine {
namespace {

// The + 1 keeps the state from being all zero: seed 0 gives the words 0, 1, 1812433254 and so on.
Random::State Seeded(std::uint32_t seed) {
    Random::State s{};
    s.s0 = seed;
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    return s;
}

// The random seed is taken on first use, even when that use is InitState, which then overwrites
// it.
Random::State& Global() {
    static Random::State state = Seeded(std::random_device{}());
    return state;
}

}  // namespace

void Random::InitState(int seed) { Global() = Seeded(static_cast<std::uint32_t>(seed)); }

// Returns a copy; passing it to SetState later replays the draws from this point.
Random::State Random::state() { return Global(); }

void Random::SetState(const State& state) {
    Global() = state;
    // The all-zero state would give zeros for ever.
    if (state.s0 == 0 && state.s1 == 0 && state.s2 == 0 && state.s3 == 0) Global() = Seeded(0);
}

std::uint32_t Random::NextUInt() {
    State& s = Global();
    // The oldest word must be mixed into t before the shift below overwrites it.
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

float Random::value() {
    // 23 bits over 2^23 - 1 steps, so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float min, float max) {
    float t = value();
    float r = t * max + (1.0f - t) * min;  // exact at both ends
    float lo = Mathf::Min(min, max), hi = Mathf::Max(min, max);
    // Rounding in the blend could step just past a bound; Clamp gets ordered limits because min
    // may exceed max.
    return Mathf::Clamp(r, lo, hi);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracting in 64 bits avoids int overflow: -2000000000 to 2000000000 spans 4000000000,
    // which still fits 32 unsigned bits.
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + NextUInt() % span);
}

// Redraws points from the enclosing cube until one lies in the ball, about 52 percent of tries, so
// the number of values consumed varies.
Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p(value() * 2.0f - 1.0f, value() * 2.0f - 1.0f, value() * 2.0f - 1.0f);
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p(value() * 2.0f - 1.0f, value() * 2.0f - 1.0f);
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        // Too short a vector would lose its direction when normalised.
        if (p.sqrMagnitude() > 0.0001f) return p.normalized();
    }
}

Quaternion Random::rotation() {
    // Shoemake's method: three uniforms to a uniformly distributed unit quaternion.
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    // The squares of a and b sum to 1, so the quaternion already has unit length apart from
    // rounding.
    float a = Mathf::Sqrt(1.0f - u1), b = Mathf::Sqrt(u1);
    return Quaternion::Normalize({a * Mathf::Sin(u2), a * Mathf::Cos(u2), b * Mathf::Sin(u3), b * Mathf::Cos(u3)});
}

}  // namespace engine
