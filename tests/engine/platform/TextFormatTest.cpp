/*
 * Checks the text made from numbers and booleans: doubles and floats in their shortest exact form,
 * and integers padded with zeros.
 */
#include "engine/platform/TextFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace engine {
namespace {

TEST(TextFormat, DoublesAreTheShortestTextThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{2.0, "2"}, {12.5, "12.5"}, {0.0, "0"}, {-0.0, "0"}, {0.1, "0.1"}, {64.0, "64"},
                 {1.0 / 3.0, "0.3333333333333333"}, {-4.25, "-4.25"}};
    for (const Case& c : cases) EXPECT_EQ(TextFormat::Double(c.value), c.text) << c.value;
    // The float needs its own path: widened to double, 0.1f would print as 0.10000000149011612.
    EXPECT_EQ(TextFormat::Float(0.1f), "0.1");
    EXPECT_EQ(TextFormat::Double(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

TEST(TextFormat, ZeroPaddingKeepsLongerNumbersAndTheSign) {
    EXPECT_EQ(TextFormat::ZeroPadded(7, 4), "0007");
    EXPECT_EQ(TextFormat::ZeroPadded(12345, 4), "12345");
    EXPECT_EQ(TextFormat::ZeroPadded(0, 4), "0000");
    // The width counts digits and not the sign, so -7 at width 4 takes five characters.
    EXPECT_EQ(TextFormat::ZeroPadded(-7, 4), "-0007");
    // The magnitude of this value does not fit in int64_t, so plain negation would overflow.
    EXPECT_EQ(TextFormat::ZeroPadded(std::numeric_limits<std::int64_t>::min(), 4), "-9223372036854775808");
    EXPECT_EQ(TextFormat::Bool(true), "True");
    EXPECT_EQ(TextFormat::Bool(false), "False");
}

}  // namespace
}  // namespace engine
