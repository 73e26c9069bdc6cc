#pragma once
// The engine's one global generator: xorshift128 (Marsaglia) over four 32-bit words, seeded
// by InitState. A seed gives the same sequence on every platform. Until seeded it starts
// from an unpredictable seed. Main thread only.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Random {
public:
    struct State {
        std::uint32_t s0, s1, s2, s3;
        friend bool operator==(const State&, const State&) = default;
    };

    // s0 = seed, each next word = previous * 1812433253 + 1.
    static void InitState(int seed);
    static State state();
    static void SetState(const State& state);

    // In [min, max], both ends included (the bounds may come in either order).
    static float Range(float min, float max);
    // In [min, max); max <= min returns min.
    static int Range(int min, int max);
    // In [0, 1], both ends included.
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    // Uniformly distributed over all rotations.
    static Quaternion rotation();
    static Quaternion rotationUniform() { return rotation(); }

    // The raw next 32 bits.
    static std::uint32_t NextUInt();
};

}  // namespace engine
