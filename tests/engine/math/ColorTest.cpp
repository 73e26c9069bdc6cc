/*
 * Pins how colours turn into text, bytes and HSV, and back. Parsing runs from a table of accepted
 * and refused strings, compared as Color32 so that small float differences do not matter. The
 * writer is checked against fixed text and then through the parser, and the last test covers
 * interpolation and conversion.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/ColorUtility.h"

namespace engine {
namespace {

struct ParseCase {
    const char* text;
    bool ok;
    Color32 expected;
};

TEST(ColorUtility, ParsesHtmlStrings) {
    // Short forms double each digit, so #1234 equals #11223344, and alpha is 255 when left out.
    // Names may differ in case but not in spelling or by a leading space.
    const ParseCase cases[] = {
        {"#FF0000", true, {255, 0, 0, 255}},
        {"#00ff7f", true, {0, 255, 127, 255}},
        {"#F00", true, {255, 0, 0, 255}},
        {"#1234", true, {0x11, 0x22, 0x33, 0x44}},
        {"#11223344", true, {0x11, 0x22, 0x33, 0x44}},
        {"#abcdef80", true, {0xAB, 0xCD, 0xEF, 0x80}},
        {"red", true, {255, 0, 0, 255}},
        {"Red", true, {255, 0, 0, 255}},
        {"darkblue", true, {0, 0, 0xA0, 255}},
        {"lightblue", true, {0xAD, 0xD8, 0xE6, 255}},
        {"grey", true, {128, 128, 128, 255}},
        {"orange", true, {255, 165, 0, 255}},
        {"magenta", true, {255, 0, 255, 255}},
        {"aqua", true, {0, 255, 255, 255}},
        {"", false, {}},
        {"#", false, {}},
        {"#12", false, {}},
        {"#12345", false, {}},
        {"#1234567", false, {}},
        {"#123456789", false, {}},
        {"#GG0000", false, {}},
        {"FF0000", false, {}},
        {"#FF 000", false, {}},
        {"redd", false, {}},
        {"gray", false, {}},
        {" red", false, {}},
    };
    for (const auto& c : cases) {
        // The odd starting value shows that a failed parse writes the output too: refused rows
        // expect `{}`, not the 0.3 put in here.
        Color color(0.3f, 0.3f, 0.3f, 0.3f);
        EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, color), c.ok) << c.text;
        EXPECT_EQ(Color32(color), c.expected) << c.text;
    }
}

TEST(ColorUtility, WritesHtmlStrings) {
    // 0.5 * 255 = 127.5 is written as 80, which is 128, whereas Color32::Lerp further down gives
    // 127 for the same half.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1, 0.5f, 0)), "FF8000");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(0, 0, 1, 0.5f)), "0000FF80");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(2, -1, 1)), "FF00FF");
    Color back;
    // The writer leaves out the '#', and the parser refuses hex digits without it.
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(Color(0.2f, 0.4f, 0.6f, 0.8f)), back));
    EXPECT_EQ(Color32(back), Color32(Color(0.2f, 0.4f, 0.6f, 0.8f)));
}

TEST(Color, ConstantsLerpAndConversion) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 4), Color::white());
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color(0.5f, 0, 0, 0), 2), Color(1, 0, 0, 0));
    EXPECT_EQ(Color32(Color::yellow()), Color32(255, 235, 4, 255));
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 0.5f), Color32(127, 127, 127, 127));
    Color c = Color32(255, 0, 51, 255);
    EXPECT_EQ(c, Color(1, 0, 0.2f, 1));
    float h, s, v;
    Color::RGBToHSV(Color(0, 1, 1), h, s, v);
    // Hue is a fraction of a full turn: cyan sits at 180 of 360 degrees.
    EXPECT_NEAR(h, 0.5f, 1e-5f);
    EXPECT_EQ(Color::HSVToRGB(h, s, v), Color(0, 1, 1));
}

}  // namespace
}  // namespace engine
