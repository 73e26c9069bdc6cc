#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context. Nothing
// of SDL or GL shows outside engine/window; the rest of the engine sees a
// Screen size, Application focus and pause, and input events.
//
// Frames are drawn into an offscreen target of the window's size and copied
// to the window at Present(), so a screenshot reads the frame as drawn even
// where the window is covered or partly off the screen.
//
// PumpEvents() drains the device's event queue once a frame, before the
// world steps:
// - pointer, touch and keys go to the input sources made by MakeInputSource()
//   (the left button and the pointer are the first finger's mouse button 0,
//   "Fire1"; arrows and WASD are "Horizontal" / "Vertical");
// - closing the window sets closeRequested() (the caller quits through
//   Application::Quit, which saves what the game keeps);
// - focus lost / gained goes to Application::SetFocus (the input system lets
//   go of everything held), minimising to Application::SetPaused;
// - a resize sets the current world's Screen to the new drawable size.
#include <memory>
#include <string>

#include "engine/input/InputSource.h"
#include "engine/platform/Result.h"
#include "engine/window/RgbaImage.h"

namespace engine {

struct WindowSettings {
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool vsync = true;
    // A window that is never shown (benchmarks): it still draws and reads back.
    bool hidden = false;
    std::string title = "Vellmark";
};

class Window {
public:
    // Fails with the reason (no display, no GL 3.3) and leaves nothing open.
    static Result<std::unique_ptr<Window>> Open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void PumpEvents();
    bool closeRequested() const;
    // Drawable size in pixels.
    int width() const;
    int height() const;
    // Asks the window system for a new size; the resize arrives as an event.
    void SetSize(int width, int height);

    // A source of this window's pointer, touch and key input for the InputSystem.
    // It may outlive the window (then it reports nothing).
    std::unique_ptr<InputSource> MakeInputSource();

    // Binds the offscreen target, sized to the window.
    void BeginFrame();
    // Shows the frame drawn since BeginFrame.
    void Present();
    // The frame drawn since the last BeginFrame.
    Result<RgbaImage> ReadPixels() const;
    // Waits until GL has finished everything asked of it (for timing a frame).
    void Finish();
    // The GL renderer's name (e.g. "llvmpipe"), for logs and benchmarks.
    std::string rendererName() const;

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
