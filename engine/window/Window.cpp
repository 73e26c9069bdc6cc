/*
 * Opens an SDL window with an OpenGL context, turns its events into input and application state,
 * and carries each frame from an offscreen target to the screen. Once the window is open, a frame
 * runs BeginFrame, drawing, then Present, with PumpEvents draining SDL's queue between frames. The
 * SDL handles, the target and the input queue live in one Impl, whose destructor also cleans up
 * when opening fails halfway. The GL calls work on whichever context is current, and opening makes
 * this window's context current.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/render/Screen.h"
#include "engine/window/DeviceInput.h"
#include "engine/window/GlApi.h"

namespace engine {

// The offscreen colour + depth target frames are drawn into.
struct FrameTarget {
    // Zero in any of these means not created; Ensure() takes a nonzero framebuffer as the sign
    // that the target exists.
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;

    // There is no destructor to do this, because the deletes need a living, current GL context.
    // The owner has to call it before the context goes. Zeroing the names makes a second call
    // harmless.
    void Release() {
        if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
        if (color != 0) glDeleteRenderbuffers(1, &color);
        if (depth != 0) glDeleteRenderbuffers(1, &depth);
        framebuffer = color = depth = 0;
        width = height = 0;
    }
    // Costs one comparison while the size holds. A change, say from 540 x 960 to 800 x 600, drops
    // all three objects and builds them anew, so the old picture is lost.
    void Ensure(int w, int h) {
        if (framebuffer != 0 && w == width && h == height) return;
        Release();
        width = w;
        height = h;
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        // One packed 24 + 8 bit buffer serves as both the depth and the stencil attachment.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
};

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Must stay declared above the input member, which is initialised from it; members are built
    // in declaration order.
    std::shared_ptr<DeviceQueue> queue = std::make_shared<DeviceQueue>();
    DeviceInput input{queue};
    FrameTarget target;
    bool closeRequested = false;
    bool sdlStarted = false;

    // Teardown runs in reverse of opening: GL objects while their context exists, then the
    // context, the window and SDL's subsystems. Each step checks that its part was made, so a
    // half-opened window unwinds too. The queue is marked closed and emptied first, since input
    // sources share it and can outlive the window.
    ~Impl() {
        queue->open = false;
        queue->events.clear();
        if (context != nullptr) {
            target.Release();
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) SDL_DestroyWindow(window);
        if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Clamped to at least 1 x 1, so the target's storage and the viewport never get a zero size,
    // whatever SDL reports.
    void DrawableSize(int& w, int& h) const {
        SDL_GL_GetDrawableSize(window, &w, &h);
        if (w < 1) w = 1;
        if (h < 1) h = 1;
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

Result<std::unique_ptr<Window>> Window::Open(const WindowSettings& settings) {
    using R = Result<std::unique_ptr<Window>>;
    if (settings.width < 1 || settings.height < 1) return R::Fail("window size must be at least 1 x 1");
    auto impl = std::make_unique<Impl>();
    // A touch makes no pretend mouse press beside itself, and a mouse no
    // pretend touch: each reaches the game once.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // By default SDL asks X11 window managers to suspend compositing for its window; "0" stops
    // that request.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return R::Fail(std::string("no display for a window: ") + SDL_GetError());
    // Set as soon as SDL is up, so that every failure return below shuts it down through Impl's
    // destructor.
    impl->sdlStarted = true;
    // The attributes only count if they are set before the window and its context are created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window's own buffer only receives a finished colour picture; depth testing happens in
    // the offscreen target, which has its own depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags);
    if (impl->window == nullptr) return R::Fail(std::string("the window does not open: ") + SDL_GetError());
    impl->context = SDL_GL_CreateContext(impl->window);
    if (impl->context == nullptr)
        return R::Fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // Adaptive vsync where the driver has it, else plain vsync; without either the
    // clock's own pacing holds the frame rate.
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    auto window = std::unique_ptr<Window>(new Window(std::move(impl)));
    // Takes the drawable size in pixels, not the requested one: on a high-DPI display a 540 x 960
    // window may have 1080 x 1920 pixels.
    Screen::SetResolution(window->width(), window->height());
    Debug::Log("Window: " + std::to_string(window->width()) + " x " + std::to_string(window->height()) + ", OpenGL " +
               reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " + window->rendererName());
    return R::Ok(std::move(window));
}

bool Window::closeRequested() const { return impl_->closeRequested; }

int Window::width() const {
    int w = 0, h = 0;
    impl_->DrawableSize(w, h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    impl_->DrawableSize(w, h);
    return h;
}

// Sizes below 1 are ignored. The values are in SDL's window units, which can differ from the
// pixels width() and height() return.
void Window::SetSize(int width, int height) {
    if (width < 1 || height < 1) return;
    SDL_SetWindowSize(impl_->window, width, height);
}

std::string Window::rendererName() const { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }

std::unique_ptr<InputSource> Window::MakeInputSource() { return std::make_unique<DeviceInputSource>(impl_->queue); }

// Window and drawable sizes are both handed to the input translation, as the two differ on
// high-DPI displays. Quit and window events are dealt with here and go no further; the rest go to
// Translate().
void Window::PumpEvents() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    impl_->DrawableSize(dw, dh);
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) {
            impl_->closeRequested = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: impl_->closeRequested = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Held keys are let go here because their release may happen while another
                    // window has the keyboard.
                    impl_->input.ReleaseKeys();
                    Application::SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocus(true); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    impl_->input.ReleaseKeys();
                    Application::SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED: Application::SetPaused(false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Read again inside the loop, so that events later in the same drain are
                    // translated with the new size.
                    SDL_GetWindowSize(impl_->window, &ww, &wh);
                    impl_->DrawableSize(dw, dh);
                    Screen::SetResolution(dw, dh);
                    break;
                default: break;
            }
            continue;
        }
        impl_->input.Translate(e, ww, wh, dw, dh);
    }
}

void Window::BeginFrame() {
    int w = 0, h = 0;
    impl_->DrawableSize(w, h);
    impl_->target.Ensure(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->target.framebuffer);
    glViewport(0, 0, w, h);
}

// Copies colour only. The source is the target's size and the destination the window's current
// one, so a resize since BeginFrame() stretches that one frame instead of cropping it.
void Window::Present() {
    const FrameTarget& t = impl_->target;
    int w = 0, h = 0;
    impl_->DrawableSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(impl_->window);
    // Swapping needs the window's framebuffer, but GL calls made after it should land in the
    // offscreen target again.
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
}

void Window::Finish() { glFinish(); }

Result<RgbaImage> Window::ReadPixels() const {
    const FrameTarget& t = impl_->target;
    if (t.framebuffer == 0) return Result<RgbaImage>::Fail("no frame has been drawn yet");
    RgbaImage image;
    image.width = t.width;
    image.height = t.height;
    // Widened before multiplying, so that large sizes do not overflow int. A 540 x 960 frame takes
    // 2,073,600 bytes.
    image.pixels.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL's rows run bottom-up; the picture's top-down.
    const std::size_t row = static_cast<std::size_t>(t.width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends towards the middle. With height 5, rows 0 and 4 then 1 and 3 trade
    // places, and row 2 stays put.
    for (int y = 0; y < t.height / 2; ++y) {
        std::uint8_t* a = image.pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = image.pixels.data() + static_cast<std::size_t>(t.height - 1 - y) * row;
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    return Result<RgbaImage>::Ok(std::move(image));
}

}  // namespace engine
