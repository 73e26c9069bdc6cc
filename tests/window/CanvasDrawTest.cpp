// The UI canvas as the window draws it: rects placed by the scaler, fills
// exactly as Image::IsFilledAt reports them, text from the font.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "WindowFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/SceneRenderer.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

class CanvasDrawTest : public vellmark::testing::WindowFixture {
protected:
    // A 1080 x 1920 reference canvas, as the game's, over the 540 x 960 window.
    RectTransform& Canvas() {
        auto& root = engine::GameObject::Create<RectTransform>("Canvas");
        root.AddComponent<engine::Canvas>().SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
        root.AddComponent<engine::CanvasScaler>();
        // The cast holds because the object was created with a RectTransform as its transform.
        return static_cast<RectTransform&>(root.transform());
    }
    RectTransform& Element(RectTransform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
        auto& go = engine::GameObject::Create<RectTransform>("Element", &parent);
        auto& rt = static_cast<RectTransform&>(go.transform());
        // Anchors and pivot share one point, so the position is the offset between that point on
        // the parent and the same point on the element, and the size delta is the plain size. With
        // {0, 1} and {40, -60}, the top left corner lies 40 right of and 60 below the parent's.
        rt.SetAnchors(anchor, anchor);
        rt.SetPivot(anchor);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return rt;
    }
    // The tests treat whatever is not within 8 of the sky colour as drawn, so very faint blending
    // at an edge still counts as sky.
    static bool IsSky(engine::Color32 c) { return Near(c, engine::SceneRenderer::kDefaultSky, 8); }
    // Screen pixels (bottom-left origin) of the element's world corners.
    static void ScreenBox(const RectTransform& rt, int& x0, int& y0, int& x1, int& y1) {
        // Corner 0 is the bottom left and corner 2 the top right. Rounding outward makes x1 and y1
        // exclusive ends. Call this after a frame has placed the canvas.
        std::array<Vector3, 4> corners;
        rt.GetWorldCorners(corners);
        x0 = static_cast<int>(std::floor(corners[0].x));
        y0 = static_cast<int>(std::floor(corners[0].y));
        x1 = static_cast<int>(std::ceil(corners[2].x));
        y1 = static_cast<int>(std::ceil(corners[2].y));
    }
};

TEST_F(CanvasDrawTest, AnImageFillsTheRectTheScalerGivesItOnTheWindow) {
    RectTransform& canvas = Canvas();
    // The health bar's place: 40 units from the left, 60 from the top, 420 x 48.
    RectTransform& bar = Element(canvas, {0, 1}, {40, -60}, {420, 48});
    bar.gameObject().AddComponent<engine::Image>().SetColor(Color(0.2f, 0.85f, 0.3f, 1));
    StepFrames(1);
    const engine::RgbaImage frame = Frame();
    // Half size on the half-size window: x 20..230, y from the top 30..54.
    const Color green(0.2f, 0.85f, 0.3f, 1);
    // These points lie 2 pixels inside the edges, such as 22 and 228 against 20 and 230; those of
    // the next loop lie 3 pixels outside, such as 17 and 233.
    for (auto [x, top] : {std::pair{22, 32}, {125, 42}, {228, 52}})
        EXPECT_TRUE(Near(frame.At(x, top), green)) << x << "," << top << " " << vellmark::testing::Describe(frame.At(x, top));
    for (auto [x, top] : {std::pair{17, 42}, {233, 42}, {125, 27}, {125, 57}})
        EXPECT_TRUE(IsSky(frame.At(x, top))) << x << "," << top << " " << vellmark::testing::Describe(frame.At(x, top));
}

// IsFilledAt decides what each sampled pixel should show, so this checks that the drawing agrees
// with it, not that the fill shapes are right in themselves.
TEST_F(CanvasDrawTest, FilledImagesCoverWhatIsFilledAtReports) {
    RectTransform& canvas = Canvas();
    RectTransform& rt = Element(canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto& image = rt.gameObject().AddComponent<engine::Image>();
    image.SetColor(Color(1, 0, 1, 1));
    image.SetType(engine::Image::Type::Filled);
    using M = engine::Image::FillMethod;
    struct Case {
        M method;
        int origin;
        bool clockwise;
        float amount;
    };
    const Case cases[] = {
        {M::Horizontal, 0, true, 0.3f}, {M::Horizontal, 1, true, 0.7f}, {M::Vertical, 1, true, 0.45f},
        {M::Radial360, 0, true, 0.37f}, {M::Radial360, 2, false, 0.81f}, {M::Radial360, 3, true, 0.05f},
        {M::Radial180, 0, true, 0.6f},  {M::Radial180, 3, false, 0.25f}, {M::Radial90, 0, true, 0.5f},
        {M::Radial90, 2, false, 0.9f},
    };
    for (const Case& c : cases) {
        // Adds the case to the message of any failure in this round of the loop.
        SCOPED_TRACE("method " + std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin) +
                     (c.clockwise ? " cw" : " ccw") + " amount " + std::to_string(c.amount));
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillClockwise(c.clockwise);
        image.SetFillAmount(c.amount);
        StepFrames(1);
        const engine::RgbaImage frame = Frame();
        int x0, y0, x1, y1;
        ScreenBox(rt, x0, y0, x1, y1);
        const engine::Rect local = rt.rect();
        // The oracle at a screen point, in the image's local space.
        auto filled = [&](float sx, float sy) {
            // On the overlay canvas world units are screen pixels, so the inverse transform alone
            // brings a pixel into the space IsFilledAt expects.
            const Vector3 p = rt.InverseTransformPoint(Vector3(sx, sy, 0));
            return image.IsFilledAt(Vector2(p.x, p.y));
        };
        int compared = 0, wrong = 0;
        // 400 units are 200 pixels at half scale. A margin of 2 and a step of 3 leave about 66 by
        // 66 points, some 4350 samples.
        for (int y = y0 + 2; y < y1 - 2; y += 3)
            for (int x = x0 + 2; x < x1 - 2; x += 3) {
                // The half pixel moves the question from the pixel's corner to its centre.
                const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                const bool expected = filled(cx, cy);
                // Pixels on the fill's edge may go either way.
                bool edge = false;
                // Asks at four points 1.5 pixels away. If one answer differs, the fill's border is
                // close and the pixel is skipped.
                for (float d : {-1.5f, 1.5f})
                    edge = edge || filled(cx + d, cy) != expected || filled(cx, cy + d) != expected;
                if (edge) continue;
                ++compared;
                const bool shown = !IsSky(frame.AtScreen(x, y));
                // The counter rises on mismatches alone, and just the first five are reported, so
                // a broken fill does not flood the output.
                if (shown != expected && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " shows " << (shown ? "fill" : "sky") << ", expected "
                                  << (expected ? "fill" : "sky");
            }
        // Without this, a case that skipped nearly every pixel as an edge would pass unnoticed.
        EXPECT_GT(compared, 1000) << "rect " << local.width << " x " << local.height;
    }
}

TEST_F(CanvasDrawTest, TextDrawsItsGlyphsInsideItsRectAndTagsDrawNothing) {
    RectTransform& canvas = Canvas();
    RectTransform& rt = Element(canvas, {0.5f, 0.5f}, {0, 0}, {800, 300});
    auto& text = rt.gameObject().AddComponent<engine::Text>();
    text.SetFontSize(60);
    text.SetColor(Color::black());
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    StepFrames(1);  // the canvas is placed for the screen in the frame
    int x0, y0, x1, y1;
    ScreenBox(rt, x0, y0, x1, y1);
    // inkInside reads every column of the box, so the box must lie within the frame. 800 units
    // become 400 pixels, which leaves 70 on either side of the 540.
    ASSERT_GE(x0, 0);
    ASSERT_LE(x1, kWidth);
    auto inkInside = [&](const engine::RgbaImage& f) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += IsSky(f.AtScreen(x, y)) ? 0 : 1;
        return n;
    };
    auto inkOutside = [&](const engine::RgbaImage& f) {
        int n = 0;
        // A border one pixel wide around the box is left out, so smoothing at its edge does not
        // count as ink outside.
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (x < x0 - 1 || x > x1 || y < y0 - 1 || y > y1) n += IsSky(f.AtScreen(x, y)) ? 0 : 1;
        return n;
    };

    text.SetText("We value your privacy");
    StepFrames(1);
    const engine::RgbaImage plain = Frame();
    EXPECT_GT(inkInside(plain), 200);
    EXPECT_EQ(inkOutside(plain), 0);

    text.SetText("We <b>value</b> your <color=#ff0000>privacy</color>");
    StepFrames(1);
    // Whole frames are compared, so the tags may neither take up room nor change weight or colour:
    // the word inside the red tag stays black.
    EXPECT_EQ(Frame().pixels, plain.pixels) << "rich-text tags are not drawn";

    text.SetText("");
    StepFrames(1);
    EXPECT_EQ(inkInside(Frame()), 0);
}

// The group sits on the canvas object and the image on its child, so the alpha has to reach the
// image through its parent.
TEST_F(CanvasDrawTest, CanvasGroupAlphaAndInactiveElementsHideWhatTheyHold) {
    RectTransform& canvas = Canvas();
    RectTransform& rt = Element(canvas, {0.5f, 0.5f}, {0, 0}, {300, 300});
    rt.gameObject().AddComponent<engine::Image>().SetColor(Color(0, 0, 0, 1));
    StepFrames(1);
    EXPECT_TRUE(Near(Frame().AtScreen(kWidth / 2, kHeight / 2), Color::black()));
    // Half the group's alpha: half way from the sky to black.
    canvas.gameObject().AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    StepFrames(1);
    EXPECT_TRUE(Near(Frame().AtScreen(kWidth / 2, kHeight / 2), engine::SceneRenderer::kDefaultSky * 0.5f, 4))
        << vellmark::testing::Describe(Frame().AtScreen(kWidth / 2, kHeight / 2));
    rt.gameObject().SetActive(false);
    StepFrames(1);
    // The group's alpha is still 0.5, so plain sky shows that the inactive element is not drawn at
    // all, rather than drawn faintly.
    EXPECT_TRUE(IsSky(Frame().AtScreen(kWidth / 2, kHeight / 2)));
}

}  // namespace
