// The small widgets in their scene: the coin burst, the page snapper, the rewarded-video
// indicator and the tutorial hand, stepped frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "content/meta/WidgetsContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIParticleEmitter.h"
#include "support/WorldFixture.h"
#include "ui/widgets/HandSwerve.h"
#include "ui/widgets/PageSwiper.h"
#include "ui/widgets/ParticleImage.h"
#include "ui/widgets/RVChecker.h"

namespace {

using vellmark::content::kWidgetsSceneName;

class WidgetsTest : public engine::testing::WorldFixture {
protected:
    WidgetsTest() {
        vellmark::content::RegisterWidgetsScene();
        engine::SceneManager::LoadScene(kWidgetsSceneName);
        StepFrames(2);  // built at the end of the first frame, started in the second
    }
    template <class T>
    T* Find() {
        return world().FindObjectOfType<T>(true);
    }
};

TEST_F(WidgetsTest, TheBurstStartsHiddenAndLeavesFromWhereItIsSentWithItsCount) {
    ParticleImage* burst = ParticleImage::instance();
    ASSERT_NE(burst, nullptr);
    // The burst is reachable through instance() even while its object is inactive; Activate
    // switches it on.
    EXPECT_FALSE(burst->gameObject().activeSelf());
    engine::GameObject& from = Create("Chest");
    from.transform().SetPosition({300, -200, 0});
    burst->Activate(from.transform(), 250, 12);
    EXPECT_TRUE(burst->gameObject().activeSelf());
    EXPECT_EQ(burst->currency, 250);
    engine::UIParticleEmitter* emitter = burst->image.get();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->particleCount(), 12);
    EXPECT_EQ(emitter->ParticlePosition(0), (engine::Vector3{300, -200, 0}));
    StepSeconds(1.0);
    EXPECT_EQ(emitter->arrivedCount(), 12);
    // Sent again: a fresh burst of the new count.
    burst->Activate(from.transform(), 5, 3);
    EXPECT_EQ(emitter->particleCount(), 3);
}

TEST_F(WidgetsTest, ASecondBurstInTheSceneRemovesItself) {
    ParticleImage* first = ParticleImage::instance();
    engine::GameObject* second = engine::Instantiate(engine::Templates::Find(vellmark::content::kParticleImageTemplate));
    ASSERT_NE(second, nullptr);
    // The Ref turns false once the object is destroyed, whereas the raw pointer must not be used
    // after the frame that removes it.
    engine::Ref<engine::GameObject> secondRef(second);
    StepFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(ParticleImage::instance(), first);
}

// Three pages rest at 0, 0.5 and 1. Each band reaches 0.25 to either side without its border, so
// 0.25 and 0.75 belong to no page and nothing moves. Otherwise the bar covers a tenth of the
// distance per frame: 0.3 + 0.1 * (0.5 - 0.3) = 0.32.
TEST_F(WidgetsTest, AfterTheFingerLiftsTheBarEasesTowardThePageWhoseBandHoldsTheReleasePoint) {
    PageSwiper* swiper = Find<PageSwiper>();
    ASSERT_NE(swiper, nullptr);
    auto* bar = swiper->scrollbar->GetComponent<engine::Scrollbar>();
    struct Case {
        float released;
        float afterOneFrame;
        int grown;  // the page that grows, -1 for none
    };
    for (const Case& c : {Case{0.3f, 0.32f, 1}, Case{0.25f, 0.25f, -1}, Case{0.75f, 0.75f, -1}, Case{0.9f, 0.91f, 2},
                          Case{0.1f, 0.09f, 0}, Case{0.0f, 0.0f, 0}}) {
        // The previous case rescaled the pages and may have set their depth to 0, so each case
        // starts again from 0.9 and 1.
        for (int i = 0; i < 3; ++i) swiper->transform().GetChild(i)->SetLocalScale({0.9f, 0.9f, 1});
        bar->SetValue(c.released);
        // Sets by hand the release point that the swiper copies from the bar while a finger is
        // down.
        swiper->scroll_pos = c.released;
        StepFrames(1);
        EXPECT_FLOAT_EQ(bar->value(), c.afterOneFrame) << c.released;
        ASSERT_EQ(swiper->pos.size(), 3u);
        EXPECT_FLOAT_EQ(swiper->pos[1], 0.5f);
        for (int i = 0; i < 3; ++i) {
            const engine::Vector3 s = swiper->transform().GetChild(i)->localScale();
            // In one frame the chosen page grows from 0.9 to 0.91 and the others shrink to 0.895.
            // Rescaling also sets the depth to 0, so a depth still at 1 shows that no scale was
            // written.
            const float expected = c.grown < 0 ? 0.9f : (i == c.grown ? 0.91f : 0.895f);
            EXPECT_FLOAT_EQ(s.x, expected) << c.released << " page " << i;
            EXPECT_FLOAT_EQ(s.z, c.grown < 0 ? 1.0f : 0.0f);
        }
    }
    // Left long enough, it settles on the page.
    bar->SetValue(0.4f);
    swiper->scroll_pos = 0.4f;
    // The distance of 0.1 shrinks by a tenth each frame, and 0.1 * 0.9^120 is about 3e-7, well
    // inside the tolerance.
    StepFrames(120);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
}

TEST_F(WidgetsTest, WhileTheFingerIsDownTheBarIsFollowedNotMoved) {
    PageSwiper* swiper = Find<PageSwiper>();
    auto* bar = swiper->scrollbar->GetComponent<engine::Scrollbar>();
    // The hold outlasts the three frames stepped. With no finger down, a bar at 0.6 would ease
    // toward 0.5, so the unmoved value shows that easing waits for the release.
    world().Service<engine::InputSystem>().UseSource<engine::ScriptedInputSource>().At(0).Press({540, 900}).Hold(30);
    bar->SetValue(0.6f);
    StepFrames(3);
    EXPECT_FLOAT_EQ(swiper->scroll_pos, 0.6f);
    EXPECT_FLOAT_EQ(bar->value(), 0.6f);
}

// For a single page, a spacing of 1 / (pages - 1) divides by zero, hence the check for NaN. The
// positions must still number one per page.
TEST_F(WidgetsTest, ASwiperOfOnePageOrNoneMovesNothing) {
    for (int pages : {1, 0}) {
        engine::GameObject& root = Create("Swiper");
        for (int i = 0; i < pages; ++i) Create("Page", &root.transform()).transform().SetLocalScale({0.5f, 0.5f, 1});
        engine::GameObject& barObject = Create("Bar");
        auto& bar = barObject.AddComponent<engine::Scrollbar>();
        bar.SetValue(0.3f);
        auto& swiper = root.AddComponent<PageSwiper>();
        swiper.scrollbar = &barObject;
        swiper.scroll_pos = 0.3f;
        StepFrames(2);
        EXPECT_FLOAT_EQ(bar.value(), 0.3f);
        ASSERT_EQ(swiper.pos.size(), static_cast<std::size_t>(pages));
        for (float p : swiper.pos) EXPECT_FALSE(std::isnan(p));
        if (pages == 1) {
            EXPECT_EQ(root.transform().GetChild(0)->localScale(), (engine::Vector3{0.5f, 0.5f, 1}));
        }
    }
}

TEST_F(WidgetsTest, TheIndicatorFindsItsButtonUnlessItSitsOnAChestOrShopButton) {
    RVChecker* checker = Find<RVChecker>();
    ASSERT_NE(checker, nullptr);
    ASSERT_NE(checker->_button.get(), nullptr);
    EXPECT_EQ(checker->_button->gameObject().name(), "RVButton");
    for (bool chest : {true, false}) {
        engine::GameObject& button = Create("Button");
        button.AddComponent<engine::Button>();
        engine::GameObject& child = Create("Indicator", &button.transform());
        auto& other = child.AddComponent<RVChecker>();
        // The flags are set before the frame in which the indicator would look for its button. One
        // flag is on in each round, so either alone must stop the search, even under a parent that
        // has a Button.
        other.chestButtons = chest;
        other.shopButtons = !chest;
        StepFrames(1);
        EXPECT_EQ(other._button.get(), nullptr);
    }
}

// For an angle a, the expected points are size * cos(a) / (1 + sin(a)^2) across and size * sin(a)
// * cos(a) / (1 + sin(a)^2) up. At pi / 4 the squared sine is 0.5, which gives the divisor 1.5 and
// the factor 0.5.
TEST_F(WidgetsTest, TheHandTracesAFigureOfEightScaledByTheAspectRatio) {
    HandSwerve* hand = Find<HandSwerve>();
    ASSERT_NE(hand, nullptr);
    EXPECT_FLOAT_EQ(hand->x, 1080.0f);
    EXPECT_FLOAT_EQ(hand->y, 1920.0f);
    const float size = 1920.0f / 1080.0f * hand->sizeCoefficent;
    // With no speed, the step evaluates exactly the point that the case sets.
    hand->speed = 0.0f;
    struct Case {
        float t;
        float x, y;
    };
    const float pi = std::numbers::pi_v<float>;
    for (const Case& c : {Case{0.0f, size, 0.0f}, Case{pi / 2, 0.0f, 0.0f}, Case{pi, -size, 0.0f},
                          Case{pi / 4, size * std::cos(pi / 4) / 1.5f, size / 1.5f * 0.5f}}) {
        hand->t = c.t;
        StepFrames(1);
        const engine::Vector3 p = hand->transform().localPosition();
        EXPECT_NEAR(p.x, c.x, 1e-3f) << c.t;
        EXPECT_NEAR(p.y, c.y, 1e-3f) << c.t;
        EXPECT_FLOAT_EQ(p.z, 0.0f);
    }
    // One full turn every 2 pi / speed seconds.
    hand->speed = 2.0f;
    hand->t = 0.0f;
    // At speed 2, pi seconds make a full turn of 2 pi, back to the starting point. The wide
    // tolerance allows for frames that do not add up to exactly pi.
    StepSeconds(pi);
    EXPECT_NEAR(hand->transform().localPosition().x, size, 0.5f);
}

TEST_F(WidgetsTest, AHandWithNoScreenWidthRestsAtTheCentreInsteadOfDividingByZero) {
    HandSwerve* hand = Find<HandSwerve>();
    // A zero divisor makes the ratio infinite, and infinity times zero is NaN. Five frames must
    // also bring one warning, not one per frame.
    hand->x = 0.0f;
    StepFrames(5);
    const engine::Vector3 p = hand->transform().localPosition();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
    EXPECT_EQ(p, (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1);
}

}  // namespace
