/*
 * Builds the renderers for one window and runs them in a fixed order each frame. The glyph atlas
 * comes first because the canvas renderer is built on it.
 */
#include "engine/window/FrameRenderer.h"

#include "engine/window/CanvasRenderer.h"
#include "engine/window/GlyphAtlas.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/Window.h"

namespace engine {

Result<std::unique_ptr<FrameRenderer>> FrameRenderer::Create(Window& window, const std::string& fontPath) {
    using R = Result<std::unique_ptr<FrameRenderer>>;
    std::unique_ptr<FrameRenderer> r(new FrameRenderer());
    r->window_ = &window;
    auto atlas = GlyphAtlas::Create(fontPath.empty() ? GlyphAtlas::DefaultFontPath() : fontPath);
    // An early return destroys r and the parts made so far.
    if (!atlas) return R::Fail(atlas.error());
    r->atlas_ = std::move(atlas.value());
    auto scene = SceneRenderer::Create();
    if (!scene) return R::Fail(scene.error());
    r->scene_ = std::move(scene.value());
    auto canvas = CanvasRenderer::Create(*r->atlas_);
    if (!canvas) return R::Fail(canvas.error());
    r->canvas_ = std::move(canvas.value());
    return R::Ok(std::move(r));
}

// Defined here, where the types behind the unique_ptr members are complete.
FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::Draw(World& world) {
    window_->BeginFrame();
    const int w = window_->width(), h = window_->height();
    // The scene goes first, since it clears colour and depth.
    scene_->Draw(world, w, h);
    canvas_->Draw(world, w, h);
}

}  // namespace engine
