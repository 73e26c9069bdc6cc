#pragma once
// The money of a won level, row by row, from its record. The arithmetic is
// the game's own and its rows do not share one rounding rule:
//   accuracy money   float(m * a) / 100.0f, truncated toward zero
//   headshots        clamped to 0 .. totalEnemies
//   headshot %       float(h * 100) / float(n), widened to double, rounded half
//                    to even (12.5 gives 12, 37.5 gives 38); no enemies give 0
//   headshot money   float(m * headshot %) / 100.0f, widened, rounded half to even
//   health money     truncate(float(hp) * float(m)) / 100 in integer division
//   total            accuracy + headshot + bonus + health money
// Integer products and sums wrap at 32 bits, as the stored amounts always
// did, computed without overflow in C++. A float too large for an int (only
// reachable with absurd amounts) saturates rather than being undefined.
#include <cstdint>

#include "gameplay/hub/LevelCompletedData.h"

namespace Vellmark {

struct LevelMoney {
    int accuracyMoney = 0;
    int headshots = 0;        // shown and paid: clamped to the enemy count
    int headshotPercent = 0;  // not shown
    int headshotMoney = 0;
    int healthMoney = 0;
    int totalMoney = 0;

    static LevelMoney Of(const LevelCompletedData& level);

    // 32-bit two's complement arithmetic, as the game's sums have it.
    static std::int32_t WrappingMultiply(std::int32_t a, std::int32_t b);
    static std::int32_t WrappingAdd(std::int32_t a, std::int32_t b);
    // Toward zero; NaN gives 0, values beyond the range the nearest bound.
    static std::int32_t Truncate(double value);
    // To nearest, ties to even; NaN gives 0, beyond the range the nearest bound.
    static std::int32_t RoundHalfToEven(double value);
};

}  // namespace Vellmark
