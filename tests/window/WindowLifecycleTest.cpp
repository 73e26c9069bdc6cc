// The window's life: resizing re-places the UI and the frame, closing is
// asked for, not forced.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

#include "WindowFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

class WindowLifecycleTest : public vellmark::testing::WindowFixture {};

// Pins a black square to the canvas corner, shrinks the window and checks that the screen size,
// the frame size and the square's place all follow.
TEST_F(WindowLifecycleTest, AResizeSetsTheScreenAndTheCanvasAndTheFrameFollow) {
    auto& root = engine::GameObject::Create<engine::RectTransform>("Canvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::CanvasScaler>();
    auto& go = engine::GameObject::Create<engine::RectTransform>("Corner", root);
    auto& rt = static_cast<engine::RectTransform&>(go.transform());
    // Anchors and pivot at (1, 1) with no offset hold the square's top-right corner on the
    // canvas's top-right corner at whatever size.
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetPivot({1, 1});
    rt.SetAnchoredPosition({0, 0});
    rt.SetSizeDelta({108, 108});
    go.AddComponent<engine::Image>().SetColor(engine::Color::black());
    StepFrames(1);
    Frame();

    // Keeps the 9:16 shape of 540 by 960, so width and height shrink by the same factor.
    window().SetSize(360, 640);
    // The window system answers with a size event.
    for (int i = 0; i < 200 && engine::Screen::width() != 360; ++i) {
        // Waits at least 5 ms a round for up to 200 rounds, about a second; if no size event
        // comes, the assertion below fails instead of hanging.
        SDL_Delay(5);
        window().PumpEvents();
    }
    ASSERT_EQ(engine::Screen::width(), 360);
    ASSERT_EQ(engine::Screen::height(), 640);
    StepFrames(1);
    const engine::RgbaImage frame = Frame();
    ASSERT_EQ(frame.width, 360);
    ASSERT_EQ(frame.height, 640);
    // 108 reference units on a third-size screen: 36 pixels in the top-right corner.
    EXPECT_TRUE(Near(frame.At(359 - 2, 2), engine::Color::black()));
    // The square covers columns 324 to 359 and rows 0 to 35: (326, 33) lies inside it, (319, 40)
    // outside.
    EXPECT_TRUE(Near(frame.At(359 - 33, 33), engine::Color::black()));
    EXPECT_FALSE(Near(frame.At(359 - 40, 40), engine::Color::black()));
}

TEST_F(WindowLifecycleTest, ClosingTheWindowAsksToQuitAndTheWindowStillDraws) {
    EXPECT_FALSE(window().closeRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    // The quit event goes through SDL's own queue, so PumpEvents() handles it like one from the
    // window system.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    window().PumpEvents();
    EXPECT_TRUE(window().closeRequested());
    StepFrames(1);
    EXPECT_EQ(Frame().width, kWidth);
}

}  // namespace
