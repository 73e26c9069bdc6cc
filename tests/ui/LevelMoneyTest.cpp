// The money of a won level, row by row: the game's exact single-precision and
// integer rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/levelend/LevelMoney.h"

using Vellmark::LevelMoney;

namespace {

// Checks the money rows of a won level against worked values, then the rounding and wrapping
// helpers by themselves. Each case pairs a level's inputs with the rows LevelMoney::Of must give
// and their total, so a wrong rule shows in its own row before it blurs into the sum. The extreme
// cases pin down what happens when products or sums leave the 32-bit range.
struct MoneyCase {
    const char* name;
    LevelCompletedData level;  // money, bonus, accuracy, headshots, totalEnemies, health
    int accuracyMoney;
    int headshots;
    int headshotPercent;
    int headshotMoney;
    int healthMoney;
    int total;
};

TEST(LevelMoney, RowsFollowTheGamesRoundingRules) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // The headshot percent is rounded before money is taken from it: 1 of 8 is 12.5, so 12, and 70
    // * 12 / 100 = 8.4 pays 8, where an unrounded percent would give 8.75 and pay 9. Headshots are
    // first held between 0 and the enemy count, so 9 of 3 pays as 3 of 3.
    const MoneyCase cases[] = {
        // 3990 / 100 = 39.9 truncates; 37.5 % rounds to even 38; 2660 / 100 = 26.6 rounds to 27;
        // 3990 / 100 in integer division.
        {"mixed", {70, 0, 57, 3, 8, 57}, 39, 3, 38, 27, 39, 105},
        {"one headshot of eight is 12.5 %, rounded to even 12", {70, 0, 100, 1, 8, 100}, 70, 1, 12, 8, 70, 148},
        {"50 at 25 % is 12.5, rounded to even 12", {50, 0, 0, 1, 4, 0}, 0, 1, 25, 12, 0, 12},
        {"50 at 75 % is 37.5, rounded to even 38", {50, 0, 0, 3, 4, 0}, 0, 3, 75, 38, 0, 38},
        {"all rates at 100: three times the money and the bonus", {70, 25, 100, 8, 8, 100}, 70, 8, 100, 70, 70, 235},
        {"no enemies: 0 / 0 pays nothing", {70, 0, 100, 0, 0, 100}, 70, 0, 0, 0, 70, 140},
        {"no enemies, headshots claimed", {70, 0, 100, 2, 0, 100}, 70, 0, 0, 0, 70, 140},
        {"no arrows hit: no accuracy money", {70, 0, 0, 0, 5, 40}, 0, 0, 0, 0, 28, 28},
        {"headshots above the enemy count pay as the count", {40, 0, 50, 9, 3, 50}, 20, 3, 100, 40, 20, 80},
        {"a negative headshot count is 0", {40, 0, 50, -4, 3, 50}, 20, 0, 0, 0, 20, 40},
        {"health money truncates the float product before dividing", {33, 0, 0, 0, 1, 33}, 0, 0, 0, 0, 10, 10},
        {"negative bonus is added as it is", {10, 5 - 10, 100, 0, 1, 100}, 10, 0, 0, 0, 10, 15},
        // 2^30 * 4 wraps to 0 at 32 bits; the float health product (2^32) saturates.
        {"wrapping accuracy product", {1 << 30, 0, 4, 0, 1, 4}, 0, 0, 0, 0, kMax / 100, kMax / 100},
        // 100 000 000 * 100 = 10^10 wraps to 1 410 065 408, / 100 in float.
        {"wrapping large product", {100000000, 0, 100, 0, 1, 0}, 14100654, 0, 0, 0, 0, 14100654},
        // The largest bonus and 100 of health money: the sum wraps like the game's 32-bit sum.
        {"total wraps past the top", {100, kMax, 0, 0, 1, 100}, 0, 0, 0, 0, 100, kMin + 99},
    };
    for (const MoneyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelMoney money = LevelMoney::Of(c.level);
        EXPECT_EQ(money.accuracyMoney, c.accuracyMoney);
        EXPECT_EQ(money.headshots, c.headshots);
        EXPECT_EQ(money.headshotPercent, c.headshotPercent);
        EXPECT_EQ(money.headshotMoney, c.headshotMoney);
        EXPECT_EQ(money.healthMoney, c.healthMoney);
        EXPECT_EQ(money.totalMoney, c.total);
    }
}

struct RoundCase {
    double value;
    int rounded;
};

TEST(LevelMoney, RoundingIsHalfToEvenAndNeverUndefined) {
    // Halves go to the even neighbour, so 12.5 falls while 13.5 rises. Converting NaN or an
    // out-of-range double to int is undefined in C++, hence the fixed results: 0 for NaN and the
    // nearest int limit for 1e12 and -1e12.
    const RoundCase cases[] = {
        {12.5, 12}, {13.5, 14}, {37.5, 38}, {26.6, 27}, {0.5, 0}, {1.5, 2}, {-2.5, -2}, {-3.5, -4},
        {0.49999999, 0}, {99.5, 100}, {std::nan(""), 0}, {1e12, std::numeric_limits<int>::max()},
        {-1e12, std::numeric_limits<int>::min()},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(LevelMoney::RoundHalfToEven(c.value), c.rounded);
    }
    // Truncation goes towards zero on both sides; a floor would give -40 for -39.9.
    EXPECT_EQ(LevelMoney::Truncate(39.9), 39);
    EXPECT_EQ(LevelMoney::Truncate(-39.9), -39);
    EXPECT_EQ(LevelMoney::Truncate(std::nan("")), 0);
    // Plain signed overflow is undefined in C++, so the helpers must wrap explicitly: twice the
    // maximum is 2^32 - 2, whose low 32 bits read as -2.
    EXPECT_EQ(LevelMoney::WrappingMultiply(std::numeric_limits<int>::max(), 2), -2);
    EXPECT_EQ(LevelMoney::WrappingAdd(std::numeric_limits<int>::max(), 1), std::numeric_limits<int>::min());
}

}  // namespace
