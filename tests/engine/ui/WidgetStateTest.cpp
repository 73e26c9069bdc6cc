// State of the other elements as a player would see it: image fills, layout
// group placement, scroll bar, input field, the UI particle burst and the
// immediate-mode labels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiScene.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/GUI.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIParticleEmitter.h"

namespace engine::testing {
namespace {

// Drives image fills, a horizontal layout group, a scroll bar, an input field, a particle emitter
// and recorded GUI labels through their public calls and checks the state they report. Widgets are
// built on a canvas from the UiFixture helpers, then changed by setters, by touch events fed one
// per frame, or by stepping time. Expected numbers follow from the 1080 x 1920 reference screen,
// whose centre is (540, 960). Listeners count or collect notifications, so the tests also fix how
// often a change is announced.
struct FillCase {
    const char* name;
    float amount;
    bool clockwise;
    Vector2 point;  // relative to the centre of a 100 x 100 image
    bool filled;
};

class RadialFillTest : public UiFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RadialFillTest, WedgeFromTheBottomCoversThePoint) {
    const FillCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas.transform(), "Timer", {});
    Image& image = rt.gameObject().AddComponent<Image>();
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Radial360);
    image.SetFillOrigin(static_cast<int>(Image::Origin360::Bottom));
    image.SetFillClockwise(c.clockwise);
    image.SetFillAmount(c.amount);
    EXPECT_EQ(image.IsFilledAt(c.point), c.filled);
}

// Clockwise from the bottom: left at a quarter, top at a half, right at three quarters.
INSTANTIATE_TEST_SUITE_P(
    Points, RadialFillTest,
    ::testing::Values(FillCase{"EmptyShowsNothing", 0.0f, true, {-40, -1}, false},
                      FillCase{"LeftAtQuarter", 0.25f, true, {-40, 0}, true},
                      FillCase{"LowerLeftAtQuarter", 0.25f, true, {-20, -30}, true},
                      FillCase{"TopNotAtQuarter", 0.25f, true, {0, 40}, false},
                      FillCase{"TopAtHalf", 0.5f, true, {0, 40}, true},
                      FillCase{"RightNotAtHalf", 0.5f, true, {40, 0}, false},
                      FillCase{"RightAtThreeQuarters", 0.75f, true, {40, 0}, true},
                      FillCase{"JustRightOfBottomNearlyFull", 0.97f, true, {3, -40}, false},
                      FillCase{"FullCoversAll", 1.0f, true, {3, -40}, true},
                      FillCase{"CounterClockwiseRightAtQuarter", 0.25f, false, {40, 0}, true},
                      FillCase{"CounterClockwiseLeftNotAtQuarter", 0.25f, false, {-40, 0}, false},
                      FillCase{"OutsideTheRect", 1.0f, true, {60, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadialFillTest, FillAmountIsClampedAndNanIsEmpty) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeRect(canvas.transform(), "Bar", {}).gameObject().AddComponent<Image>();
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(-1.0f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
    // Comparisons with NaN are false, so a clamp made only of comparisons may let it through; it
    // has to end up as an empty fill.
    image.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(image.fillAmount(), 0.0f);

    // A horizontal bar from the left shows the left part only.
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    // The fill covers 30 of 100 units from the left edge at -50, so it ends at -20, between the
    // two points tested.
    image.SetFillAmount(0.3f);
    EXPECT_TRUE(image.IsFilledAt({-25, 0}));
    EXPECT_FALSE(image.IsFilledAt({-15, 0}));
}

TEST_F(RadialFillTest, NativeSizeTakesTheSpritePixels) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeRect(canvas.transform(), "Icon", {}).gameObject().AddComponent<Image>();
    Sprite sprite("icon", Rect(0, 0, 64, 32));
    image.SetSprite(&sprite);
    image.SetNativeSize();
    // The anchors coincide, so the size delta is the size itself and the default 100 x 100 must be
    // replaced by 64 x 32.
    EXPECT_EQ(image.rectTransform()->sizeDelta(), Vector2(64, 32));
}

TEST_F(UiFixture, HorizontalLayoutPlacesChildrenLeftToRight) {
    Canvas& canvas = MakeCanvas();
    RectTransform& content = MakeRect(canvas.transform(), "Content", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 200}});
    HorizontalLayoutGroup& row = content.gameObject().AddComponent<HorizontalLayoutGroup>();
    row.spacing = 20;
    row.padding.left = 10;
    row.childAlignment = TextAnchor::MiddleLeft;
    RectTransform* cards[3];
    for (int i = 0; i < 3; ++i) cards[i] = &MakeRect(content, "Card", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 150}});
    StepFrames(1);
    // Content spans x 290..790 on screen; cards are 100 wide with 20 between.
    EXPECT_FLOAT_EQ(cards[0]->position().x, 290 + 10 + 50);
    EXPECT_FLOAT_EQ(cards[1]->position().x, 290 + 10 + 120 + 50);
    EXPECT_FLOAT_EQ(cards[2]->position().x, 290 + 10 + 240 + 50);
    EXPECT_FLOAT_EQ(cards[1]->position().y, 960);
    // An inactive card leaves no gap, at once when forced.
    cards[1]->gameObject().SetActive(false);
    // No frame is stepped here, so the forced update alone has to move the third card into the
    // second place, at 470.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(cards[2]->position().x, 290 + 10 + 120 + 50);
}

TEST_F(UiFixture, ScrollbarValueMovesHandleAndFollowsDrag) {
    Canvas& canvas = MakeCanvas();
    RectTransform& bar = MakeRect(canvas.transform(), "Bar", {{0, 0}, {0, 0}, {0, 0}, {40, 100}, {1000, 40}});
    bar.gameObject().AddComponent<Image>();
    Scrollbar& scrollbar = bar.gameObject().AddComponent<Scrollbar>();
    // The handle has no size delta of its own across the bar, so its anchors alone set where it
    // starts and ends.
    RectTransform& handle = MakeRect(bar, "Handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    scrollbar.SetHandleRect(&handle);
    scrollbar.SetSize(0.2f);
    std::vector<float> values;
    scrollbar.onValueChanged.AddListener([&](float v) { values.push_back(v); });

    scrollbar.SetValue(0.5f);
    // A handle of size 0.2 leaves 0.8 of the bar to travel. Value 0.5 puts its start at 0.5 * 0.8
    // = 0.4 and its end 0.2 further on.
    EXPECT_FLOAT_EQ(handle.anchorMin().x, 0.4f);
    EXPECT_FLOAT_EQ(handle.anchorMax().x, 0.6f);
    EXPECT_FLOAT_EQ(handle.position().x, 40 + 500);
    // The value is clamped to 1, which puts the handle at 840 to 1040 on screen; the touch below
    // relies on this place.
    scrollbar.SetValue(2.0f);
    EXPECT_EQ(scrollbar.value(), 1.0f);

    // Grab the handle at its centre (x 940) and drag it 400 pixels left: the
    // travel is 800 pixels, so the value drops by a half.
    Frame(InputEvent::TouchDown(0, {940, 120}));
    // The drag comes in two moves of 200 pixels. Together they must take off 400 / 800 = 0.5, with
    // nothing lost on the first move.
    Frame(InputEvent::TouchMove(0, {740, 120}));
    Frame(InputEvent::TouchMove(0, {540, 120}));
    Frame(InputEvent::TouchUp(0, {540, 120}));
    EXPECT_NEAR(scrollbar.value(), 0.5f, 1e-5f);
    EXPECT_EQ(values.front(), 0.5f);
}

TEST_F(UiFixture, InputFieldHoldsTextWithinItsLimit) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas.transform(), "Email", {});
    InputField& field = rt.gameObject().AddComponent<InputField>();
    Text& shown = MakeRect(rt, "Text", {}).gameObject().AddComponent<Text>();
    field.SetTextComponent(&shown);
    std::vector<std::string> changes;
    field.onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    // The limit counts characters, not bytes: the five letters kept below take seven bytes in
    // UTF-8, as two of them need two bytes each.
    field.SetCharacterLimit(5);
    field.SetText("ñandú@x");
    EXPECT_EQ(field.text(), "ñandú");
    EXPECT_EQ(shown.text(), "ñandú");
    // Setting the text already held must not notify again, so the one change recorded is the
    // first, shortened text.
    field.SetText("ñandú");
    EXPECT_EQ(changes.size(), 1u);
}

class ParticleEmitterTest : public UiFixture {};

TEST_F(ParticleEmitterTest, BurstFliesToTheAttractorAndRestartsOnEnable) {
    Canvas& canvas = MakeCanvas();
    RectTransform& target = MakeRect(canvas.transform(), "Counter", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {50, 50}});
    RectTransform& source = MakeRect(canvas.transform(), "Coins", {});
    UIParticleEmitter& emitter = source.gameObject().AddComponent<UIParticleEmitter>();
    // Each burst is a start time and a count. With a lifetime of one second the five arrive at 1.0
    // and the three at 1.5.
    emitter.bursts = {{0.0f, 5}, {0.5f, 3}};
    emitter.lifetime = 1.0f;
    emitter.SetAttractor(&target);
    int arrivals = 0, last = 0;
    emitter.onParticleFinished.AddListener([&] { ++arrivals; });
    emitter.onLastParticleFinished.AddListener([&] { ++last; });

    emitter.Play();
    // Read before any frame is stepped: the burst at time zero has to be emitted by Play itself.
    EXPECT_EQ(emitter.particleCount(), 5);
    StepSeconds(0.5);
    EXPECT_EQ(emitter.particleCount(), 8);
    // Halfway through their flight the first ones are halfway there.
    EXPECT_NEAR(emitter.ParticlePosition(0).x, (540.0f + 980.0f) / 2.0f, 1.0f);
    StepSeconds(0.5);
    EXPECT_EQ(arrivals, 5);
    EXPECT_EQ(emitter.particleCount(), 3);
    StepSeconds(0.5);
    EXPECT_EQ(arrivals, 8);
    // The last-particle event fires once for the whole run, not once per burst: at 1.0 the first
    // five were done but three were still flying.
    EXPECT_EQ(last, 1);
    EXPECT_FALSE(emitter.isPlaying());

    // Edited bursts take effect when the object is enabled again.
    source.gameObject().SetActive(false);
    emitter.bursts[0].count = 2;
    emitter.bursts.resize(1);
    // Enabling starts a new run without a call to Play. It uses the edited list, a single burst of
    // 2, and sets the arrived count back from 8 to 0.
    source.gameObject().SetActive(true);
    EXPECT_TRUE(emitter.isPlaying());
    EXPECT_EQ(emitter.particleCount(), 2);
    EXPECT_EQ(emitter.arrivedCount(), 0);
}

class FpsLabel : public MonoBehaviour {
public:
    void OnGUI() override {
        GUIStyle style;
        style.fontSize = 32;
        style.fontStyle = FontStyle::Bold;
        // Color takes components from 0 to 1, so the byte values are divided by 255; 173 becomes
        // about 0.678.
        style.normal.textColor = Color(173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1);
        GUI::Label(Rect(5, 255, 400, 100), "64.0FPS", style);
    }
};

TEST_F(UiFixture, GuiLabelsAreRecordedPerFrame) {
    GameObject& go = Create("Fps");
    FpsLabel& label = go.AddComponent<FpsLabel>();
    StepFrames(2);
    const GUIFrame* frame = GUI::frame();
    // This has to be an ASSERT, since the lines after it dereference the pointer.
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->labelCount(), 1);  // this frame's, not both frames'
    EXPECT_EQ(frame->label(0).text, "64.0FPS");
    EXPECT_EQ(frame->label(0).position, Rect(5, 255, 400, 100));
    EXPECT_EQ(frame->label(0).style.fontSize, 32);
    EXPECT_EQ(frame->label(0).style.fontStyle, FontStyle::Bold);
    label.SetEnabled(false);
    StepFrames(1);
    // The pointer fetched before the last frame is used again, so the record must be emptied in
    // place even when no label is drawn.
    EXPECT_EQ(frame->labelCount(), 0);
}

}  // namespace
}  // namespace engine::testing
