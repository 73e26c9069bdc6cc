#pragma once
// Draws one whole frame of a world into the window: the scene through the
// main camera, then the UI canvases and GUI labels over it. Made once the
// window is open (it needs the window's GL context).
#include <memory>
#include <string>

#include "engine/platform/Result.h"

namespace engine {

class CanvasRenderer;
class GlyphAtlas;
class SceneRenderer;
class Window;
class World;

class FrameRenderer {
public:
    // fontPath: a TrueType font; empty for the default (DejaVu Sans).
    static Result<std::unique_ptr<FrameRenderer>> Create(Window& window, const std::string& fontPath = {});
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Draws the world as it stands after its frame (call after World::Step);
    // Present() on the window shows it.
    void Draw(World& world);

    SceneRenderer& scene() { return *scene_; }
    CanvasRenderer& canvas() { return *canvas_; }

private:
    FrameRenderer() = default;
    Window* window_ = nullptr;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<CanvasRenderer> canvas_;
};

}  // namespace engine
