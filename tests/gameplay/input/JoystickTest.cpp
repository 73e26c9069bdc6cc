// The thumb joystick following a live finger: the knob each frame, its
// clamp to maxLength, the stick output, the screen-edge rule for the
// container and the release through the input manager.
#include <gtest/gtest.h>

#include <vector>

#include "../fixtures/HudFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/input/Joystick.h"

using engine::Vector2;

namespace {

constexpr Vector2 kCentre{540, 960};

class JoystickTest : public vellmark_test::HudFixture {
protected:
    // gm->joystick is read after BuildPlayerObjects(), so the two lines must keep this order.
    JoystickTest() {
        BuildPlayerObjects();
        stick = gm->joystick.get();
    }
    engine::RectTransform& knob() { return *stick->handle.get(); }
    engine::RectTransform& box() { return *stick->container.get(); }
    // The world position without z, which the tests compare directly with the finger's press
    // point.
    Vector2 boxAt() {
        const engine::Vector3 p = box().position();
        return {p.x, p.y};
    }

    Grivel::Joystick* stick = nullptr;
};

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(JoystickTest, TemplateGivesTheStickItsSizes) {
    ASSERT_NE(stick, nullptr);
    EXPECT_FLOAT_EQ(stick->maxLength, 85.0f);  // 300 / 2 - 120 / 2 - 5
    EXPECT_EQ(stick->cachedContainerDelta, Vector2(300, 300));
    StepFrames(1);
    // The container is drawn at kRestSize until touched, while the cached 300 x 300 is what it
    // takes on under a finger.
    EXPECT_EQ(box().sizeDelta(), Grivel::Joystick::kRestSize);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(JoystickTest, KnobFollowsTheLivePointerEachFrame) {
    stick->a = 0;  // the container holds still, so the knob offset is the finger's
    // Press on frame 0, 20 units a frame up to 60 on frame 3, still until frame 5, then one move
    // that lands on frame 6, the last frame stepped below.
    finger->At(0).Press(kCentre).MoveTo(kCentre + Vector2(60, 0), 3).Hold(2).MoveTo(kCentre + Vector2(0, -30), 1);
    StepFrames(1);
    EXPECT_TRUE(stick->IsTouching());
    EXPECT_EQ(box().sizeDelta(), Vector2(300, 300));
    ExpectNear(boxAt(), kCentre);
    ExpectNear(knob().anchoredPosition(), {0, 0});
    for (float x : {20.0f, 40.0f, 60.0f}) {
        StepFrames(1);
        ExpectNear(knob().anchoredPosition(), {x, 0});
    }
    StepFrames(3);
    ExpectNear(knob().anchoredPosition(), {0, -30});
    // The output is the knob offset over maxLength: -30 / 85 is about -0.35.
    ExpectNear(stick->normalizedPoint, Vector2(0, -30) / 85.0f);
}

struct ReachCase {
    const char* name;
    float lengths;    // drag distance in maxLengths
    float knob;       // expected knob offset in maxLengths
    float stick;      // expected stick length
};

class JoystickReach : public JoystickTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(JoystickReach, KnobIsClampedAndTheStickIsNormalised) {
    const ReachCase& c = GetParam();
    stick->a = 0;
    // dir has length 1 (0.36 + 0.64), so the drag distance is lengths * maxLength. Three lengths
    // drag 255 units, yet the knob stops at 85 and the axes read 0.6 and 0.8; half a length gives
    // 42.5, 0.3 and 0.4.
    const Vector2 dir(0.6f, 0.8f);
    finger->At(0).Press(kCentre).MoveTo(kCentre + dir * (c.lengths * stick->maxLength), 4);
    StepFrames(6);
    EXPECT_NEAR(knob().anchoredPosition().magnitude(), c.knob * stick->maxLength, 1e-2f);
    EXPECT_NEAR(stick->normalizedPoint.magnitude(), c.stick, 1e-4f);
    ExpectNear(stick->normalizedPoint.normalized(), dir);
    EXPECT_NEAR(stick->Horizontal(), dir.x * c.stick, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), dir.y * c.stick, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoystickReach,
                         ::testing::Values(ReachCase{"ThreeTimesMax", 3.0f, 1.0f, 1.0f},
                                           ReachCase{"HalfOfMax", 0.5f, 0.5f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EdgeCase {
    const char* name;
    Vector2 press;
    bool containerFollows;
};

class JoystickEdge : public JoystickTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(JoystickEdge, ContainerFollowsOnlyAwayFromTheScreenEdges) {
    const EdgeCase& c = GetParam();
    // stick->a keeps its template value here, unlike in the tests that zero it to pin the
    // container. The finger goes 5 units right per frame.
    finger->At(0).Press(c.press).MoveTo(c.press + Vector2(15, 0), 3);
    StepFrames(1);
    ExpectNear(boxAt(), c.press);
    StepFrames(3);
    if (c.containerFollows) {
        // The knob offset is counted from the container, so a container that moves along leaves
        // less than the full 15 on the knob; one held back shows all 15.
        EXPECT_GT(boxAt().x, c.press.x + 0.1f);
        EXPECT_LT(knob().anchoredPosition().x, 15.0f);
    } else {
        ExpectNear(boxAt(), c.press);
        ExpectNear(knob().anchoredPosition(), {15, 0});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JoystickEdge,
                         ::testing::Values(EdgeCase{"Middle", kCentre, true},
                                           EdgeCase{"NearLeftEdge", {30, 960}, false},
                                           EdgeCase{"NearBottomEdge", {540, 40}, false},
                                           EdgeCase{"NearTopEdge", {540, 1890}, false},
                                           // On the margin when pressed, past it once moved.
                                           EdgeCase{"NearRightEdge", {1030, 960}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickTest, ReleaseResetsTheStickThroughTheInputManager) {
    int ups = 0;
    stick->OnJoystickUpAction = [&ups] { ++ups; };
    // The release falls on frame 4: the first four steps cover frames 0 to 3, and the drag of
    // about 224 units is well past maxLength by then.
    finger->At(0).Press(kCentre).MoveTo(kCentre + Vector2(200, 100), 3).Hold(1).Release();
    StepFrames(4);
    EXPECT_TRUE(stick->IsTouching());
    EXPECT_GT(stick->normalizedPoint.magnitude(), 0.9f);
    StepFrames(1);
    // One frame undoes touch, output, knob, container position and size together, and the callback
    // runs once.
    EXPECT_FALSE(stick->IsTouching());
    EXPECT_EQ(stick->normalizedPoint, Vector2::zero());
    EXPECT_EQ(knob().anchoredPosition(), Vector2::zero());
    EXPECT_EQ(box().anchoredPosition(), Vector2::zero());
    EXPECT_EQ(box().sizeDelta(), Grivel::Joystick::kRestSize);
    EXPECT_EQ(ups, 1);
}

TEST_F(JoystickTest, ReleaseWhileHiddenIsIgnored) {
    finger->At(0).Press(kCentre).MoveTo(kCentre + Vector2(50, 0), 2).Hold(2).Release();
    StepFrames(3);
    // Hidden after frame 2, before the release on frame 4. The stick therefore misses it and stays
    // touched.
    stick->gameObject().SetActive(false);
    StepFrames(2);
    EXPECT_TRUE(stick->IsTouching());
}

TEST_F(JoystickTest, JoystickWithoutAKnobIsALoggedErrorNotACrash) {
    // The template holds no handle and no container, which is reported once at instantiation; the
    // same count at the end shows that dragging adds no more errors.
    const engine::Template bare = engine::Templates::Register<engine::RectTransform>(
        "test.BareJoystick", [](engine::GameObject& root) { root.AddComponent<Grivel::Joystick>(); });
    auto* lone = engine::Instantiate<Grivel::Joystick>(bare, &gm->aimController->transform());
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(errorCount(), 1);
    finger->At(0).Press(kCentre).MoveTo(kCentre + Vector2(30, 0), 3).Hold(1).Release();
    StepFrames(1);
    // The pointer-down is delivered by hand. The step before it matters: the data for pointer 0
    // must already describe the pressed finger.
    lone->OnPointerDown(*engine::EventSystem::current()->GetPointerEventData(0));
    StepFrames(3);
    EXPECT_GT(lone->Horizontal(), 0.0f);  // the stick still works, with nothing to draw
    StepFrames(2);
    EXPECT_FALSE(lone->IsTouching());
    EXPECT_EQ(errorCount(), 1);
}

TEST_F(JoystickTest, ArrowKeysStandInWhileTheStickRests) {
    const engine::VirtualAxis horizontal = engine::Input::Axis("Horizontal");
    stick->ArrowKeysSimulationEnabled = true;
    finger->At(0).SetAxis(horizontal.index, 1.0f);
    // Thirty frames give the axis time to climb past 0.5; the stick is then compared with the
    // value read back, not with a fixed number.
    StepFrames(30);
    const float keys = engine::Input::GetAxis(horizontal);
    EXPECT_GT(keys, 0.5f);
    EXPECT_FLOAT_EQ(stick->Horizontal(), keys);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);

    stick->a = 0;
    // The axis is not put back to 0, so the touch has to win over the keys: -42.5 / 85 = -0.5.
    finger->Now().Press(kCentre).MoveTo(kCentre + Vector2(-42.5f, 0), 2);
    StepFrames(3);
    EXPECT_NEAR(stick->Horizontal(), -0.5f, 1e-4f);
}

}  // namespace
