// Layout of rect transforms on an overlay canvas: world position = screen
// pixels, at the reference screen and at a screen twice as large.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "UiScene.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::testing {
namespace {

// Exercises rect layout on an overlay canvas: scenes are built with the UiFixture helpers,
// anchors, sizes or parents are changed, and the world positions read back are compared with pixel
// values worked out from a 1080 x 1920 reference. Two tables of cases drive parameterised tests,
// one for placement at two resolutions and one for turning screen points into local points. Tests
// that change the resolution step a frame before reading the new scale, while size and parent
// changes are read back at once.
struct LayoutCase {
    const char* name;
    // Brace order in the table is anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta. The
    // size delta is added to the anchor span, so Stretch with -40 on a 1080 wide canvas gives
    // 1040.
    RectSpec layout;
    // Pivot in screen pixels and rect size in canvas units, per screen.
    Vector2 worldAtReference;
    Vector2 worldAtDouble;
    Vector2 rectSize;
};

// The plain TEST_F tests share this fixture but have no parameter, so they must not call GetParam.
class RectLayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesPivotInScreenPixelsAtBothScreenSizes) {
    const LayoutCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas.transform(), c.name, c.layout);

    StepFrames(1);
    EXPECT_FLOAT_EQ(rt.position().x, c.worldAtReference.x);
    EXPECT_FLOAT_EQ(rt.position().y, c.worldAtReference.y);
    EXPECT_FLOAT_EQ(rt.rect().width, c.rectSize.x);
    EXPECT_FLOAT_EQ(rt.rect().height, c.rectSize.y);

    // Both sides double (2160 / 1080 and 3840 / 1920), so the scale is 2 whichever side the scaler
    // matches.
    Screen::SetResolution(2160, 3840);
    StepFrames(1);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(rt.position().x, c.worldAtDouble.x);
    EXPECT_FLOAT_EQ(rt.position().y, c.worldAtDouble.y);
    // Canvas units do not change with the screen; the anchored position neither.
    EXPECT_FLOAT_EQ(rt.rect().width, c.rectSize.x);
    EXPECT_FLOAT_EQ(rt.rect().height, c.rectSize.y);
    EXPECT_EQ(rt.anchoredPosition(), c.layout.anchoredPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"BottomLeft", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20}, {20, 40}, {100, 50}},
        LayoutCase{"Centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {540, 960}, {1080, 1920}, {200, 100}},
        LayoutCase{"TopRight", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}}, {1070, 1910}, {2140, 3820}, {200, 100}},
        LayoutCase{"Stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}}, {540, 960}, {1080, 1920}, {1040, 1880}},
        LayoutCase{"TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}}, {540, 1920}, {1080, 3840}, {1080, 150}},
        LayoutCase{"OffsetPivot", {{0.5f, 0}, {0.5f, 0}, {0, 1}, {-100, 300}, {50, 50}}, {440, 300}, {880, 600}, {50, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

// The match blends the logarithms of the two ratios, not the ratios. For 540 x 1920 at 0.5 they
// are log2(0.5) = -1 and log2(1) = 0, the mean is -0.5 and the scale 2^-0.5 = 0.707; a plain
// average would give 0.75.
TEST_F(RectLayoutTest, ScalerMatchesWidthOrHeightLogarithmically) {
    struct Row {
        int w, h;
        float match;
        float scale;
    };
    const Row rows[] = {{1080, 1920, 0.0f, 1.0f}, {2160, 3840, 0.0f, 2.0f}, {1080, 2400, 1.0f, 1.25f},
                        {1080, 2400, 0.0f, 1.0f}, {540, 1920, 0.5f, std::sqrt(0.5f)}};
    for (const Row& r : rows) {
        Canvas& canvas = MakeCanvas();
        canvas.GetComponent<CanvasScaler>()->matchWidthOrHeight = r.match;
        Screen::SetResolution(r.w, r.h);
        StepFrames(1);
        EXPECT_NEAR(canvas.scaleFactor(), r.scale, 1e-5f) << r.w << "x" << r.h << " match " << r.match;
        auto* rt = canvas.rectTransform();
        // Width in canvas units times the scale must give back the screen width, for example 763.7
        // * 0.707 = 540.
        EXPECT_NEAR(rt->rect().width * r.scale, static_cast<float>(r.w), 1e-2f);
        Destroy(canvas.gameObject());
        StepFrames(1);
    }
}

TEST_F(RectLayoutTest, ChildKeepsAnchoredPlacementWhenParentResizes) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeRect(canvas.transform(), "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    RectTransform& corner = MakeRect(panel, "Corner", {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {20, 20}});
    // The 400 wide panel is centred at x 540, so its right edge is at 740 and the corner's pivot
    // at 735.
    EXPECT_FLOAT_EQ(corner.position().x, 540 + 200 - 5);
    EXPECT_FLOAT_EQ(corner.position().y, 960 - 200 + 5);

    // No frame is stepped after this, so the child's position has to be right as soon as the
    // parent's size changes.
    panel.SetSizeDelta({1080, 1920});  // the joystick container's full-screen size
    EXPECT_FLOAT_EQ(corner.position().x, 1080 - 5);
    EXPECT_FLOAT_EQ(corner.position().y, 5);
    EXPECT_EQ(corner.anchoredPosition(), Vector2(-5, 5));

    // Moving the local position moves the anchored position with it (tweens do this).
    corner.SetLocalPosition(corner.localPosition() + Vector3(-10, 0, 0));
    EXPECT_EQ(corner.anchoredPosition(), Vector2(-15, 5));
}

TEST_F(RectLayoutTest, OffsetsAndCornersFollowTheRect) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas.transform(), "Box", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Offsets are measured from the anchor corners: the minimum moves the lower left corner, the
    // maximum the upper right. The width becomes 1080 - 10 - 30 = 1040.
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    EXPECT_FLOAT_EQ(rt.rect().width, 1080 - 40);
    EXPECT_FLOAT_EQ(rt.rect().height, 1920 - 60);
    std::array<Vector3, 4> corners;
    rt.GetWorldCorners(corners);
    // Corner 0 is the lower left and corner 2 the upper right, at 1080 - 30 and 1920 - 40.
    EXPECT_FLOAT_EQ(corners[0].x, 10);
    EXPECT_FLOAT_EQ(corners[0].y, 20);
    EXPECT_FLOAT_EQ(corners[2].x, 1050);
    EXPECT_FLOAT_EQ(corners[2].y, 1880);
}

TEST_F(RectLayoutTest, ReparentingKeepsWorldPlacementByDefault) {
    Canvas& canvas = MakeCanvas();
    RectTransform& a = MakeRect(canvas.transform(), "A", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50}});
    RectTransform& b = MakeRect(canvas.transform(), "B", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {50, 50}});
    b.SetParent(&a);
    EXPECT_FLOAT_EQ(b.position().x, 980);
    EXPECT_FLOAT_EQ(b.position().y, 1820);
    // While under A, B is anchored to A's upper right corner at (125, 125), so its world place
    // (980, 1820) became the anchored position (855, 1695). Passing false carries those numbers
    // over and lets the world place change.
    b.SetParent(&canvas.transform(), false);  // kept in local terms: the anchored position stays
    EXPECT_EQ(b.anchoredPosition(), Vector2(855, 1695));
}

struct LocalPointCase {
    const char* name;
    Vector3 euler;
    Vector2 screen;
    bool ok;
    Vector2 local;
};

class ScreenToLocalTest : public UiFixture, public ::testing::WithParamInterface<LocalPointCase> {};

TEST_P(ScreenToLocalTest, ConvertsOnOverlayCanvas) {
    const LocalPointCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas.transform(), "Target", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 400}, {200, 100}});
    rt.SetLocalEulerAngles(c.euler);
    Vector2 local;
    EXPECT_EQ(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, nullptr, local), c.ok);
    EXPECT_NEAR(local.x, c.local.x, 1e-3f);
    EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    // A failed conversion must count as outside, although its expected local point (0, 0) lies
    // within the rect. Otherwise the expectation comes from Contains, which takes the lower left
    // edge as inside and the upper right edge as outside.
    const bool inside = c.ok && rt.rect().Contains(c.local);
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, c.screen), inside);
}

// In RotatedQuarterTurn the point lies 50 pixels above the pivot, and a 90 degree turn about z
// points the local x axis up, hence (50, 0). In EdgeOnFails the rect's plane runs along the view
// direction, so no single point is hit.
INSTANTIATE_TEST_SUITE_P(
    Points, ScreenToLocalTest,
    ::testing::Values(LocalPointCase{"Pivot", {}, {300, 400}, true, {0, 0}},
                      LocalPointCase{"InsideCorner", {}, {201, 351}, true, {-99, -49}},
                      LocalPointCase{"LowerLeftEdgeIsInside", {}, {200, 350}, true, {-100, -50}},
                      LocalPointCase{"UpperRightEdgeIsOutside", {}, {400, 450}, true, {100, 50}},
                      LocalPointCase{"FarOutside", {}, {1000, 1000}, true, {700, 600}},
                      LocalPointCase{"RotatedQuarterTurn", {0, 0, 90}, {300, 450}, true, {50, 0}},
                      LocalPointCase{"EdgeOnFails", {0, 90, 0}, {300, 400}, false, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(UiFixture, CanvasOnPlainTransformIsReportedAndHarmless) {
    GameObject& go = Create("NotUi");
    Canvas& canvas = go.AddComponent<Canvas>();
    EXPECT_EQ(errorCount(), 1);
    EXPECT_EQ(canvas.rectTransform(), nullptr);
    EXPECT_EQ(RectTransform::Of(go), nullptr);
    // The touches give input handling a chance to meet the canvas without a rect transform; the
    // error count must stay at the one from AddComponent.
    Frame(InputEvent::TouchDown(0, {10, 10}));
    Frame(InputEvent::TouchUp(0, {10, 10}));
    EXPECT_EQ(errorCount(), 1);
}

}  // namespace
}  // namespace engine::testing
