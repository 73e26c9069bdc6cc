/*
 * Turns a level's record into the money of each row and their sum. Of does the whole calculation,
 * and its float results go through Truncate or RoundHalfToEven, which both end in Saturate. The
 * order matters: headshots are clamped before their percentage is taken, and their money is worked
 * out from the rounded percentage.
 */
#include "ui/levelend/LevelMoney.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vellmark {
namespace {

constexpr double kIntMin = static_cast<double>(std::numeric_limits<std::int32_t>::min());
constexpr double kIntMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());

// Casting NaN or an out-of-range double to an int is undefined, so those cases are settled before
// the cast.
std::int32_t Saturate(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole <= kIntMin) return std::numeric_limits<std::int32_t>::min();
    if (whole >= kIntMax) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole);
}

}  // namespace

std::int32_t LevelMoney::WrappingMultiply(std::int32_t a, std::int32_t b) {
    // Unsigned products wrap by definition; the conversion back is modular (C++20).
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

std::int32_t LevelMoney::WrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t LevelMoney::Truncate(double value) { return Saturate(std::trunc(value)); }

std::int32_t LevelMoney::RoundHalfToEven(double value) {
    if (std::isnan(value)) return 0;
    // nearbyint rounds in the current mode, which the program never changes
    // from to-nearest-even; the explicit form below does not depend on it.
    const double down = std::floor(value);
    // Because floor rounds down for negatives too, the fraction is never negative: -2.5 gives -3
    // and 0.5, and as -3 is odd the result is -2.
    const double fraction = value - down;
    double rounded = down;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(down, 2.0) != 0.0)) rounded = down + 1.0;
    return Saturate(rounded);
}

LevelMoney LevelMoney::Of(const LevelCompletedData& level) {
    const std::int32_t m = level.money;
    const std::int32_t n = level.totalEnemies;
    LevelMoney out;

    const float accuracy = static_cast<float>(WrappingMultiply(m, level.accuracy)) / 100.0f;
    out.accuracyMoney = Truncate(accuracy);

    out.headshots = level.headshots < 0 ? 0 : std::min(level.headshots, n);

    // 0 / 0 is not a number and pays nothing.
    const float percent = static_cast<float>(WrappingMultiply(out.headshots, 100)) / static_cast<float>(n);
    out.headshotPercent = RoundHalfToEven(static_cast<double>(percent));

    // One headshot among 8 enemies is 12.5, rounded to 12, so a level worth 200 pays 24 and not
    // 25.
    const float headshot = static_cast<float>(WrappingMultiply(m, out.headshotPercent)) / 100.0f;
    out.headshotMoney = RoundHalfToEven(static_cast<double>(headshot));

    // Multiplied as floats, unlike the rows above, so a huge product saturates in Truncate instead
    // of wrapping.
    const float health = static_cast<float>(level.health) * static_cast<float>(m);
    out.healthMoney = Truncate(health) / 100;

    out.totalMoney = WrappingAdd(WrappingAdd(WrappingAdd(out.accuracyMoney, out.headshotMoney), level.bonus),
                                 out.healthMoney);
    return out;
}

}  // namespace Vellmark
