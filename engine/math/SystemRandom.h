#pragma once
// A generator an object owns (PCG32, O'Neill's XSH-RR output over a 64-bit LCG). Seeded
// explicitly for a reproducible sequence, otherwise from an unpredictable seed. Not
// thread-safe: one owner draws at a time.
#include <cstdint>

namespace engine {

class SystemRandom {
public:
    SystemRandom();
    explicit SystemRandom(int seed);

    // In [0, 2^31 - 1).
    int Next();
    // In [0, maxExclusive); 0 when maxExclusive <= 0.
    int Next(int maxExclusive);
    // In [min, maxExclusive); min when maxExclusive <= min.
    int Next(int min, int maxExclusive);
    // In [0, 1).
    double NextDouble();
    // The raw next 32 bits.
    std::uint32_t NextUInt();

private:
    void Seed(std::uint64_t seed);
    // Uniform in [0, bound) without modulo bias; bound > 0.
    std::uint32_t Bounded(std::uint32_t bound);

    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
};

}  // namespace engine
