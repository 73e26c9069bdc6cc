#pragma once
// The UI's font as a texture: glyphs of one TrueType font (DejaVu Sans by
// default) rasterised by FreeType at one size into a single-channel atlas,
// on first use of each character, so the text of any language the font
// covers shows without a list made in advance. The atlas's corner holds a
// block of full coverage that untextured UI quads sample, so a whole canvas
// draws from one texture in one pass.
//
// Sizes: a glyph's metrics are in atlas pixels at kPixelSize; drawing at
// another size scales them (the texture has mipmaps for small text).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math/Vector2.h"
#include "engine/platform/Result.h"

namespace engine {

struct GlyphQuad {
    // Offset of the bitmap's top-left from the pen on the baseline (y up), and its size.
    Vector2 offset;
    Vector2 size;
    float advance = 0.0f;
    // Texture coordinates, 0..1.
    Vector2 uvMin;
    Vector2 uvMax;
    bool blank = true;  // nothing to draw (a space)
};

class GlyphAtlas {
public:
    static constexpr int kPixelSize = 48;
    static constexpr int kAtlasSize = 2048;
    // The font the UI draws with where the caller names none.
    static const char* DefaultFontPath();

    // Loads the font and makes the texture (needs a current GL context).
    static Result<std::unique_ptr<GlyphAtlas>> Create(const std::string& fontPath);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of a code point, rasterised now if new; the font's missing
    // glyph when it has none, a blank when the atlas is full (logged once).
    const GlyphQuad& Glyph(std::uint32_t codePoint);
    // The texture coordinate of full coverage.
    Vector2 solidUv() const { return solidUv_; }
    unsigned texture() const { return texture_; }
    // Ascender and descender (negative) at kPixelSize.
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    // Rebuilds the mipmaps when glyphs were added since the last call (once a frame).
    void Flush();

private:
    struct Face;
    GlyphAtlas() = default;

    std::unique_ptr<Face> face_;
    std::unordered_map<std::uint32_t, GlyphQuad> glyphs_;
    unsigned texture_ = 0;
    Vector2 solidUv_;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
    int penX_ = 0;
    int penY_ = 0;
    int rowHeight_ = 0;
    bool dirty_ = false;
    bool fullReported_ = false;
};

}  // namespace engine
