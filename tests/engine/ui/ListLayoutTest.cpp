// Lists as a player sees them: a column of rows that grow with their text, a scroll view
// dragged with a finger and kept in range, and a mask that clips what can be tapped.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::testing {
namespace {

Rect OnScreen(const RectTransform& rt) {
    std::array<Vector3, 4> c;
    rt.GetWorldCorners(c);
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

class ListLayoutTest : public UiFixture {
protected:
    ListLayoutTest() { Screen::SetResolution(1080, 1920); }
};

struct ColumnCase {
    TextAnchor alignment;
    float firstTop;   // screen y of the first child's top
    float firstLeft;  // screen x of the first child's left edge
    float secondLeft;
};

class ColumnAlignmentTest : public ListLayoutTest, public ::testing::WithParamInterface<ColumnCase> {};

// A 400 x 600 column at the screen's centre (x 340..740, y 660..1260), padding left 10,
// right 20, top 30, bottom 40, 5 between a 100 x 50 and a 200 x 70 child: 405 spare
// height, 370 inner width.
TEST_P(ColumnAlignmentTest, PlacesTheColumnAndEachChildByTheAlignment) {
    const ColumnCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    RectTransform& column = MakeRect(canvas.transform(), "Column", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 600}});
    auto& group = column.gameObject().AddComponent<VerticalLayoutGroup>();
    group.padding = {10, 20, 30, 40};
    group.spacing = 5;
    group.childAlignment = c.alignment;
    RectTransform& first = MakeRect(column, "First", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.2f, 0.7f}, {0, 0}, {100, 50}});
    RectTransform& second = MakeRect(column, "Second", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {200, 70}});
    StepFrames(1);
    EXPECT_FLOAT_EQ(OnScreen(first).yMax(), c.firstTop);
    EXPECT_FLOAT_EQ(OnScreen(first).xMin(), c.firstLeft);
    EXPECT_FLOAT_EQ(OnScreen(second).yMax(), c.firstTop - 55);
    EXPECT_FLOAT_EQ(OnScreen(second).xMin(), c.secondLeft);
    EXPECT_EQ(OnScreen(second).size(), Vector2(200, 70)) << "sizes are the children's own";
    EXPECT_FLOAT_EQ(group.CalculatePreferredHeight(), 30 + 50 + 5 + 70 + 40);
}

INSTANTIATE_TEST_SUITE_P(Alignments, ColumnAlignmentTest,
                         ::testing::Values(ColumnCase{TextAnchor::UpperLeft, 1230, 350, 350},
                                           ColumnCase{TextAnchor::MiddleCenter, 1230 - 202.5f, 350 + 135, 350 + 85},
                                           ColumnCase{TextAnchor::LowerRight, 1230 - 405, 350 + 270, 350 + 170}));

// A list of rows, each a header line and what it unfolds below it: a text that gains lines
// makes its row taller and pushes every row below it down in that same frame, and a text
// destroyed this frame gives its room back at once, whichever group the pass runs first.
TEST_F(ListLayoutTest, ARowsTextThatGrowsPushesTheRowsBelowDownInTheSameFrame) {
    Canvas& canvas = MakeCanvas();
    RectTransform& list = MakeRect(canvas.transform(), "List", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {600, 10}});
    // The list's own group and fitter come first, so they run before the rows' groups.
    auto& column = list.gameObject().AddComponent<VerticalLayoutGroup>();
    column.childControlHeight = true;
    column.spacing = 10;
    list.gameObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        RectTransform& row = MakeRect(list, "Row", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 80}});
        auto& g = row.gameObject().AddComponent<VerticalLayoutGroup>();
        g.childControlHeight = true;
        g.spacing = 4;
        MakeRect(row, "Header", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 80}});
        rows.push_back(&row);
    }
    StepFrames(1);
    const float top = 1920 - 100;
    EXPECT_FLOAT_EQ(OnScreen(list).height, 3 * 80 + 2 * 10);
    EXPECT_FLOAT_EQ(OnScreen(*rows[2]).yMax(), top - 2 * 90);

    // 20-point text: 25 high lines of 60 cells in 600; two lines and a word wrapped onto a third.
    Text& text = MakeRect(*rows[1], "Detail", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 500}})
                     .gameObject()
                     .AddComponent<Text>();
    text.SetFontSize(20);
    text.SetText("first\n" + std::string(50, 'a') + " " + std::string(20, 'b'));
    StepFrames(1);
    const float grown = 80 + 4 + 3 * 25;
    EXPECT_FLOAT_EQ(OnScreen(*rows[1]).height, grown);
    EXPECT_FLOAT_EQ(OnScreen(*text.rectTransform()).yMax(), top - 90 - 84) << "below its row's header";
    EXPECT_FLOAT_EQ(OnScreen(*text.rectTransform()).yMin(), OnScreen(*rows[1]).yMin()) << "within its row";
    EXPECT_FLOAT_EQ(OnScreen(*rows[2]).yMax(), top - 90 - grown - 10);
    EXPECT_FLOAT_EQ(OnScreen(list).height, 80 + grown + 80 + 2 * 10);

    Destroy(&text.gameObject());
    StepFrames(1);
    EXPECT_FLOAT_EQ(OnScreen(*rows[1]).height, 80);
    EXPECT_FLOAT_EQ(OnScreen(*rows[2]).yMax(), top - 2 * 90);
    EXPECT_FLOAT_EQ(OnScreen(list).height, 3 * 80 + 2 * 10);
}

// A 400 x 300 view at the screen's centre (y 810..1110) over a column of ten 100-high
// buttons (1000 high: 700 to scroll), with a vertical bar; a button outside the list lies
// under the view's bottom edge, beneath where the list's lower buttons run on.
class ScrollViewTest : public ListLayoutTest {
protected:
    void SetUp() override {
        Canvas& canvas = MakeCanvas();
        outside_ = &MakeRect(canvas.transform(), "Outside", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -210}, {400, 100}})
                        .gameObject()
                        .AddComponent<Button>();
        outside_->gameObject().AddComponent<Image>();
        outside_->onClick.AddListener([this] { clicks_.push_back(-1); });
        view_ = &MakeRect(canvas.transform(), "View", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}});
        view_->gameObject().AddComponent<Image>();
        view_->gameObject().AddComponent<RectMask2D>();
        scroll_ = &view_->gameObject().AddComponent<ScrollRect>();
        content_ = &MakeRect(*view_, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
        content_->gameObject().AddComponent<VerticalLayoutGroup>();
        content_->gameObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        scroll_->content = content_;
        for (int i = 0; i < 10; ++i) {
            RectTransform& item = MakeRect(*content_, "Item", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}});
            item.gameObject().AddComponent<Image>();
            item.gameObject().AddComponent<Button>().onClick.AddListener([this, i] { clicks_.push_back(i); });
            items_.push_back(&item);
        }
        RectTransform& bar = MakeRect(canvas.transform(), "Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {210, 0}, {20, 300}});
        bar.gameObject().AddComponent<Image>();
        bar_ = &bar.gameObject().AddComponent<Scrollbar>();
        bar_->SetDirection(Scrollbar::Direction::BottomToTop);
        bar_->SetHandleRect(&MakeRect(bar, "Handle", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}));
        scroll_->SetVerticalScrollbar(bar_);
        StepFrames(1);
    }
    void Tap(Vector2 at) {
        Frame(InputEvent::TouchDown(0, at));
        Frame(InputEvent::TouchUp(0, at));
    }
    void Drag(Vector2 from, Vector2 to) {
        Frame(InputEvent::TouchDown(0, from));
        for (int i = 1; i <= 10; ++i) Frame(InputEvent::TouchMove(0, from + (to - from) * (static_cast<float>(i) / 10)));
        Frame(InputEvent::TouchUp(0, to));
    }
    float ContentTop() const { return OnScreen(*content_).yMax(); }

    Button* outside_ = nullptr;
    RectTransform* view_ = nullptr;
    ScrollRect* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
    Scrollbar* bar_ = nullptr;
    std::vector<RectTransform*> items_;
    std::vector<int> clicks_;
};

TEST_F(ScrollViewTest, ADragScrollsWithTheFingerUpToTheEndsAndClicksNothing) {
    EXPECT_FLOAT_EQ(ContentTop(), 1110);
    EXPECT_FLOAT_EQ(bar_->size(), 0.3f);
    EXPECT_FLOAT_EQ(bar_->value(), 1);
    Drag({540, 900}, {540, 1100});  // pressed on item 2
    EXPECT_FLOAT_EQ(ContentTop(), 1110 + 200);
    EXPECT_NEAR(bar_->value(), 1 - 200.0f / 700, 1e-5f);
    Drag({540, 1000}, {540, 1300});  // ends above the view: the finger still leads
    EXPECT_FLOAT_EQ(ContentTop(), 1110 + 500);
    Drag({540, 850}, {540, 1100});
    EXPECT_FLOAT_EQ(OnScreen(*items_.back()).yMin(), 810) << "held at the end, no further";
    EXPECT_FLOAT_EQ(bar_->value(), 0);
    EXPECT_TRUE(clicks_.empty()) << "a drag is no tap";
    Drag({540, 1000}, {540, 200});
    EXPECT_FLOAT_EQ(ContentTop(), 1110) << "and back to the top, no further";

    // The bar scrolls the content, and a tap still reaches the item drawn under it.
    bar_->SetValue(0.5f);
    EXPECT_FLOAT_EQ(ContentTop(), 1110 + 350);
    Tap({540, 1100});  // 360 below the content's top: item 3
    EXPECT_EQ(clicks_, std::vector<int>{3});
}

TEST_F(ScrollViewTest, OnlyWhatLiesInsideTheViewTakesATap) {
    // Items 3 and 4 run on below the view, over the button outside the list (y 700..800).
    ASSERT_LT(OnScreen(*items_[3]).yMin(), 800);
    Tap({540, 750});
    Tap({540, 860});
    EXPECT_EQ(clicks_, (std::vector<int>{-1, 2}));
}

TEST_F(ScrollViewTest, AContentThatShrinksIsKeptInRangeInTheSameFrame) {
    scroll_->SetVerticalNormalizedPosition(0);
    ASSERT_FLOAT_EQ(ContentTop(), 1110 + 700);
    for (int i = 5; i < 10; ++i) items_[i]->gameObject().SetActive(false);
    StepFrames(1);
    EXPECT_FLOAT_EQ(OnScreen(*items_[4]).yMin(), 810) << "the new end at the view's bottom";
    EXPECT_FLOAT_EQ(bar_->size(), 300.0f / 500);
    EXPECT_FLOAT_EQ(bar_->value(), 0);
    for (int i = 2; i < 5; ++i) items_[i]->gameObject().SetActive(false);
    StepFrames(1);
    EXPECT_FLOAT_EQ(ContentTop(), 1110) << "a content that fits rests at the top";
    EXPECT_FLOAT_EQ(bar_->size(), 1);
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1);
}

}  // namespace
}  // namespace engine::testing
