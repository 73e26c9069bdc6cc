#pragma once
// A headless-stepped world drawn into a real window on a private Xvfb: step
// frames, then Frame() draws the world and reads the pixels back. Skips (with
// the reason) where no display server can start.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "XvfbDisplay.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/render/Screen.h"
#include "engine/window/FrameRenderer.h"
#include "engine/window/RgbaImage.h"
#include "engine/window/Window.h"
#include "support/WorldFixture.h"

namespace vellmark::testing {

class WindowFixture : public engine::testing::WorldFixture {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        std::string why;
        if (!XvfbDisplay::Ensure(why)) GTEST_SKIP() << "no display server for the window tests: " << why;
#if defined(__SANITIZE_ADDRESS__)
        // X, D-Bus and Mesa keep what they allocate while a display and driver
        // are set up until the process ends, and the driver is unloaded before
        // the leak check, so its frames cannot be named in a suppression.
        __lsan::ScopedDisabler systemLibraries;
#endif
        engine::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        auto opened = engine::Window::Open(settings);
        if (!opened) GTEST_SKIP() << "no window on the virtual display: " << opened.error();
        window_ = std::move(opened.value());
        auto made = engine::FrameRenderer::Create(*window_);
        ASSERT_TRUE(made) << made.error();
        renderer_ = std::move(made.value());
    }
    void TearDown() override {
        renderer_.reset();
        window_.reset();
        WorldFixture::TearDown();
    }

    engine::Window& window() { return *window_; }
    engine::FrameRenderer& renderer() { return *renderer_; }

    // Draws the world as it stands and reads the frame back.
    engine::RgbaImage Frame() {
        renderer_->Draw(world());
        auto pixels = window_->ReadPixels();
        EXPECT_TRUE(pixels) << pixels.error();
        return pixels ? std::move(pixels.value()) : engine::RgbaImage{};
    }

    // A left-button mouse event (or a motion) at a point in SDL's window coordinates (top-left
    // origin); `which` tells a touch's emulated mouse from a real one.
    static SDL_Event MouseEvent(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
        }
        return e;
    }

    // Each channel within `tolerance` (0..255).
    static bool Near(engine::Color32 a, engine::Color expected, int tolerance = 3) {
        const engine::Color32 e(expected);
        auto close = [&](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
        return close(a.r, e.r) && close(a.g, e.g) && close(a.b, e.b);
    }

private:
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::FrameRenderer> renderer_;
};

// A readable pixel for failure messages.
inline std::string Describe(engine::Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

}  // namespace vellmark::testing
