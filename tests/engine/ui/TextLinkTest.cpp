// Links of a rich text found under screen points, with the fixed-cell layout:
// font size 20 gives cells 10 wide and lines 25 high. The text's rect has its
// top-left corner at screen (100, 1100).
#include <gtest/gtest.h>

#include <string>

#include "UiScene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinkUtility.h"

namespace engine::testing {
namespace {

// Looks up links in a rich text by screen point and checks which link, if any, lies there.
// MakeText places a label at a known corner, Cell turns a column and line into the screen point at
// the middle of that character cell, and the lookup runs on that point. The table covers gaps,
// wrapping and line breaks; the later tests change the text's mode, position or alignment first
// and then look again.
struct LinkCase {
    const char* name;
    const char* source;
    float width;
    int column;
    int line;
    int index;  // -1: no link
    const char* id;
    const char* text;
};

class TextLinkTest : public UiFixture, public ::testing::WithParamInterface<LinkCase> {
protected:
    Text& MakeText(std::string_view source, float width) {
        Canvas& canvas = MakeCanvas();
        // The pivot (0, 1) with anchors at the canvas's lower left makes the anchored position the
        // top left corner, which Cell counts from.
        RectTransform& rt = MakeRect(canvas.transform(), "Label", {{0, 0}, {0, 0}, {0, 1}, {100, 1100}, {width, 100}});
        Text& t = rt.gameObject().AddComponent<Text>();
        t.SetFontSize(20);
        t.SetText(source);
        return t;
    }
    static Vector2 Cell(int column, int line) {
        return {100.0f + 10.0f * static_cast<float>(column) + 5.0f, 1100.0f - 25.0f * static_cast<float>(line) - 12.5f};
    }
};

TEST_P(TextLinkTest, FindsTheLinkUnderThePoint) {
    const LinkCase& c = GetParam();
    Text& text = MakeText(c.source, c.width);
    const TextLinkHit hit = TextLinkUtility::FindLink(text, Cell(c.column, c.line), nullptr);
    EXPECT_EQ(hit.index, c.index);
    // The shorter call must agree with FindLink on the same point, including -1 for a miss.
    EXPECT_EQ(TextLinkUtility::FindIntersectingLink(text, Cell(c.column, c.line), nullptr), c.index);
    if (c.index >= 0) {
        EXPECT_EQ(hit.id, c.id);
        EXPECT_EQ(hit.text, c.text);
    }
}

constexpr const char* kTwoLinks = "Read <link=\"terms\">Terms</link> and <link=\"pp\">Privacy Policy</link> now";
// One id is in double quotes and one in single quotes; kCrLf adds one without quotes. The parser
// has to accept the three forms.
constexpr const char* kAdjacent = "<link=\"a\">AA</link> <link='b'>BB</link>";
constexpr const char* kWrapped = "See <link=\"long\">the very long link text</link>";
constexpr const char* kCrLf = "<link=\"x\">one</link>\r\n<link=y>two</link>";

INSTANTIATE_TEST_SUITE_P(
    Points, TextLinkTest,
    ::testing::Values(
        LinkCase{"OnFirstLink", kTwoLinks, 200, 7, 0, 0, "terms", "Terms"},
        LinkCase{"BeforeAnyLink", kTwoLinks, 200, 2, 0, -1, "", ""},
        // "Privacy" does not fit after "and ": the word moves to line 1.
        LinkCase{"SecondLinkOnNextLine", kTwoLinks, 200, 3, 1, 1, "pp", "Privacy Policy"},
        LinkCase{"SpaceInsideLink", kTwoLinks, 200, 7, 1, 1, "pp", "Privacy Policy"},
        LinkCase{"AfterLastLink", kTwoLinks, 200, 16, 1, -1, "", ""},
        LinkCase{"LineBelowText", kTwoLinks, 200, 3, 2, -1, "", ""},
        LinkCase{"LeftOfText", kTwoLinks, 200, -1, 0, -1, "", ""},
        LinkCase{"FirstOfAdjacent", kAdjacent, 200, 1, 0, 0, "a", "AA"},
        LinkCase{"BetweenTwoLinks", kAdjacent, 200, 2, 0, -1, "", ""},
        LinkCase{"SecondOfAdjacent", kAdjacent, 200, 3, 0, 1, "b", "BB"},
        // 10 cells a line: "See the" / "very long" / "link text".
        LinkCase{"WrappedLinkFirstLine", kWrapped, 100, 5, 0, 0, "long", "the very long link text"},
        LinkCase{"BeforeWrappedLink", kWrapped, 100, 1, 0, -1, "", ""},
        LinkCase{"WrappedLinkMiddleLine", kWrapped, 100, 8, 1, 0, "long", "the very long link text"},
        LinkCase{"WrappedLinkLastLine", kWrapped, 100, 7, 2, 0, "long", "the very long link text"},
        LinkCase{"PastWrappedLinkEnd", kWrapped, 100, 9, 2, -1, "", ""},
        LinkCase{"CrLfFirstLine", kCrLf, 200, 1, 0, 0, "x", "one"},
        LinkCase{"CrLfIsOneBreak", kCrLf, 200, 1, 1, 1, "y", "two"},
        LinkCase{"NothingAfterCrLf", kCrLf, 200, 1, 2, -1, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextLinkTest, RichTextKeepsTagsInTextAndHidesThemWhenShown) {
    Text& t = MakeText("<b>Mission</b> <color=#FF0000>1</color>\r\n<link=\"go\">Next</link> <unknown> a<b", 200);
    EXPECT_EQ(t.text(), "<b>Mission</b> <color=#FF0000>1</color>\r\n<link=\"go\">Next</link> <unknown> a<b");
    EXPECT_EQ(t.shownText(), "Mission 1\nNext <unknown> a<b");
    ASSERT_EQ(t.linkCount(), 1);
    EXPECT_EQ(t.link(0).id, "go");
    // The second line is 18 cells long and 20 fit in the width, so the carriage return and line
    // feed make the only break.
    EXPECT_EQ(t.layout().lineCount(), 2);

    t.SetRichText(false);
    EXPECT_EQ(t.linkCount(), 0);
    EXPECT_EQ(t.shownText().substr(0, 3), "<b>");
}

TEST_F(TextLinkTest, LinksFollowTheTextWhenItMoves) {
    Text& t = MakeText(kAdjacent, 200);
    auto& rt = static_cast<RectTransform&>(t.transform());
    rt.SetAnchoredPosition({400, 1100});
    EXPECT_EQ(TextLinkUtility::FindIntersectingLink(t, Cell(1, 0), nullptr), -1);
    // The text moved 300 pixels right, which is 30 cells, so the old column 1 is now column 31.
    EXPECT_EQ(TextLinkUtility::FindIntersectingLink(t, Cell(31, 0), nullptr), 0);
}

TEST_F(TextLinkTest, CentredLinesAreFoundWhereTheyAreDrawn) {
    Text& t = MakeText(kAdjacent, 200);  // 5 cells wide, 25 high, in a 200 x 100 rect
    t.SetAlignment(TextAnchor::MiddleCenter);
    // Row starts at x 100 + (200 - 50) / 2 = 175; the line spans y 1100 - 37.5 down to 1100 - 62.5.
    EXPECT_EQ(TextLinkUtility::FindIntersectingLink(t, {176, 1050}, nullptr), 0);
    // The row starts at 175, so x 200 is in the third cell, 195 to 205, which holds the space
    // between the links. The second link starts at 205.
    EXPECT_EQ(TextLinkUtility::FindIntersectingLink(t, {200, 1050}, nullptr), -1);
    EXPECT_EQ(TextLinkUtility::FindIntersectingLink(t, {206, 1050}, nullptr), 1);
    EXPECT_EQ(TextLinkUtility::FindIntersectingLink(t, {176, 1080}, nullptr), -1);
}

}  // namespace
}  // namespace engine::testing
