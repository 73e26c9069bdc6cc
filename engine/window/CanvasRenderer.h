#pragma once
// Draws a world's UI canvases over its scene with OpenGL (needs the window's
// context current), from the state the engine keeps: the rect transforms as
// the canvases and layout groups placed them, images (simple, and filled:
// horizontal, vertical and radial bars, covering exactly what
// Image::IsFilledAt says), text in the cells TextLayout gives each character
// (glyphs of the font atlas, centred in their cells and never wider than
// them), and the immediate-mode
// GUI labels of the frame. Buttons, toggles and scroll bars are images and
// texts like any other, so they show as built. Below a RectMask2D nothing is
// drawn outside the mask's rect (its screen bounds; nested masks intersect).
//
// Order: world-space canvases first (projected through the main camera),
// then screen-space canvases by sorting order, ties in the order they were
// enabled; within a canvas, parents before children, siblings in order. A
// nested canvas that overrides sorting is drawn in its own turn. Colours are
// the graphic's colour with the canvas groups' alpha. Sprites have no pixels
// here, so an image is its colour over its rect.
//
// No heap allocation in a steady frame: the vertex array is kept.
#include <memory>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

class Canvas;
class GlyphAtlas;
class World;

class CanvasRenderer {
public:
    // Uses the atlas for every glyph (it must outlive the renderer).
    static Result<std::unique_ptr<CanvasRenderer>> Create(GlyphAtlas& atlas);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Draws over what the bound framebuffer (width x height pixels) holds.
    void Draw(World& world, int width, int height);

    int drawnGraphics() const { return drawnGraphics_; }

    struct Gpu;

private:
    CanvasRenderer() = default;
    std::unique_ptr<Gpu> gpu_;
    std::vector<Canvas*> order_;
    int drawnGraphics_ = 0;
};

}  // namespace engine
