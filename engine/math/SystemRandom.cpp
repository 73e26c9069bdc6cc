/*
 * Produces a repeatable random sequence from a 64-bit state held by each object. Both constructors
 * go through Seed; NextUInt then steps the state and scrambles its old value into 32 bits. The
 * integer ranges pass through Bounded, while NextDouble joins two raw draws.
 */
#include "engine/math/SystemRandom.h"

#include <random>

namespace engine {
namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
// Must stay odd, or the state would not run through all 2^64 values before repeating.
constexpr std::uint64_t kIncrement = 1442695040888963407ull;
}  // namespace

SystemRandom::SystemRandom() {
    std::random_device device;
    Seed((static_cast<std::uint64_t>(device()) << 32) | device());
}

// The unsigned cast stops sign extension: seed -1 becomes 4294967295.
SystemRandom::SystemRandom(int seed) { Seed(static_cast<std::uint32_t>(seed)); }

// The increment has to be set before the first step. The second step multiplies the seed through
// the state before any caller sees output.
void SystemRandom::Seed(std::uint64_t seed) {
    state_ = 0;
    increment_ = kIncrement;
    NextUInt();
    state_ += seed;
    NextUInt();
}

std::uint32_t SystemRandom::NextUInt() {
    std::uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask matters when rot is 0: a shift by 32 is undefined, and masked it becomes 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t SystemRandom::Bounded(std::uint32_t bound) {
    // Reject the low values that would make some results more likely than others.
    std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        std::uint32_t r = NextUInt();
        if (r >= threshold) return r % bound;
    }
}

int SystemRandom::Next() { return static_cast<int>(Bounded(0x7FFFFFFFu)); }

int SystemRandom::Next(int maxExclusive) {
    if (maxExclusive <= 0) return 0;
    return static_cast<int>(Bounded(static_cast<std::uint32_t>(maxExclusive)));
}

int SystemRandom::Next(int min, int maxExclusive) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (maxExclusive <= min) return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Bounded(span));
}

double SystemRandom::NextDouble() {
    // 53 random bits over 2^53: never 1.
    std::uint64_t hi = NextUInt() >> 5;  // 27 bits
    std::uint64_t lo = NextUInt() >> 6;  // 26 bits
    // The joined value stays below 2^53, so the conversion to double is exact.
    return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

}  // namespace engine
