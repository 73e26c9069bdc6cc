/*
 * Runs the game's frames in a window, or logs an error and returns 2 in builds without
 * VELLMARK_WINDOW. Each pass of the loop handles window events, matches the screen to the window's
 * size, calls beforeStep, steps the world and draws it. The pass then presents the picture, or
 * saves it and stops when the screenshot is due.
 */
#include "WindowRun.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

#if VELLMARK_WINDOW
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/window/FrameRenderer.h"
#include "engine/window/Window.h"
#endif

namespace vellmark {

#if VELLMARK_WINDOW

int RunInWindow(engine::World& world, const RunOptions& options, const std::function<bool()>& done,
                const std::function<void()>& beforeStep) {
    using engine::Debug;
    engine::WindowSettings settings;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    // Screenshots are of a reproducible frame: the fixed step stays, vsync goes.
    const bool screenshot = options.screenshot.has_value();
    settings.vsync = !screenshot;
    auto opened = engine::Window::Open(settings);
    if (!opened) {
        Debug::LogError("vellmark: " + opened.error());
        return 2;
    }
    engine::Window& window = *opened.value();
    auto made = engine::FrameRenderer::Create(window);
    if (!made) {
        Debug::LogError("vellmark: the window cannot draw: " + made.error());
        return 2;
    }
    engine::FrameRenderer& renderer = *made.value();
    if (!screenshot) {
        // A person plays at the pace of the clock on the wall.
        world.clock().SetMode(engine::Clock::Mode::Real);
        // A positive frame rate that is already set is kept; 60 only fills the gap.
        if (engine::Application::targetFrameRate() <= 0) world.clock().SetTargetFrameRate(60);
    }
    // With autoplay the scripted finger is already the input source, and replacing it here would
    // leave the player without effect.
    if (!options.autoplay) world.Service<engine::InputSystem>().SetSource(window.MakeInputSource());
    const std::int64_t shotFrame = options.frames.value_or(1);

    while (!done()) {
        window.PumpEvents();
        if (window.closeRequested()) {
            Debug::Log("vellmark: the window was closed");
            break;
        }
        // Done before the step, so the frame is computed for the size it will be drawn at.
        if (engine::Screen::width() != window.width() || engine::Screen::height() != window.height())
            engine::Screen::SetResolution(window.width(), window.height());
        if (beforeStep) beforeStep();
        world.Step();
        renderer.Draw(world);
        // Checked in the pass that drew the frame: with --frames 5, done ends the loop as soon as
        // the count is 5.
        if (screenshot && world.clock().frameCount() >= shotFrame) {
            auto pixels = window.ReadPixels();
            // A failed read becomes a failed write, so one branch reports both.
            auto written = pixels ? pixels.value().WritePng(*options.screenshot) : engine::Result<>::Fail(pixels.error());
            if (!written) {
                Debug::LogError("vellmark: screenshot not written: " + written.error());
                return 2;
            }
            Debug::Log("vellmark: screenshot of frame " + std::to_string(world.clock().frameCount()) + " written to " +
                       *options.screenshot);
            break;
        }
        window.Present();
    }
    return 0;
}

#else

int RunInWindow(engine::World&, const RunOptions&, const std::function<bool()>&, const std::function<void()>&) {
    engine::Debug::LogError("vellmark: this build has no window (SDL2, OpenGL, FreeType or libpng were not found)");
    return 2;
}

#endif

}  // namespace vellmark
