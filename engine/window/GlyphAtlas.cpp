/*
 * Rasterises characters with FreeType and packs them in rows into one GL texture. Create loads the
 * font, fills the solid corner block and preloads ASCII; Glyph then answers from its map or adds
 * the character at the pen. New bitmaps go only into the base level, so Flush has to run after the
 * Glyph calls and before drawing for the smaller levels to show them.
 */
#include "engine/window/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "engine/platform/Log.h"
#include "engine/window/GlApi.h"

namespace engine {

struct GlyphAtlas::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        // The face belongs to the library, so it has to go first.
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

namespace {
constexpr int kPadding = 4;  // between glyphs, so small mip levels do not bleed
constexpr int kSolidSize = 4;
}  // namespace

const char* GlyphAtlas::DefaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

Result<std::unique_ptr<GlyphAtlas>> GlyphAtlas::Create(const std::string& fontPath) {
    using R = Result<std::unique_ptr<GlyphAtlas>>;
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->face_ = std::make_unique<Face>();
    Face& f = *atlas->face_;
    if (FT_Init_FreeType(&f.library) != 0) return R::Fail("FreeType does not start");
    if (FT_New_Face(f.library, fontPath.c_str(), 0, &f.face) != 0)
        return R::Fail(fontPath + ": not a font FreeType can read");
    if (FT_Set_Pixel_Sizes(f.face, 0, kPixelSize) != 0) return R::Fail(fontPath + ": the font has no scalable size");
    // FreeType gives these in 1/64 pixel: 2880 means 45 pixels.
    atlas->ascender_ = static_cast<float>(f.face->size->metrics.ascender) / 64.0f;
    atlas->descender_ = static_cast<float>(f.face->size->metrics.descender) / 64.0f;

    glGenTextures(1, &atlas->texture_);
    glBindTexture(GL_TEXTURE_2D, atlas->texture_);
    std::vector<std::uint8_t> clear(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    for (int y = 0; y < kSolidSize; ++y)
        for (int x = 0; x < kSolidSize; ++x) clear[static_cast<std::size_t>(y * kAtlasSize + x)] = 255;
    // Rows are tightly packed bytes, while GL expects rows aligned to 4 by default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Mip level 2 of the solid block is still one full texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 8);
    glGenerateMipmap(GL_TEXTURE_2D);
    // The middle of the solid block, 2 / 2048 on both axes, so filtering stays within full
    // coverage.
    atlas->solidUv_ = Vector2(0.5f * kSolidSize / kAtlasSize, 0.5f * kSolidSize / kAtlasSize);
    atlas->penX_ = kSolidSize + kPadding;
    atlas->penY_ = 0;
    atlas->rowHeight_ = kSolidSize;
    // The printable ASCII range up front: most frames need nothing else.
    for (std::uint32_t c = 32; c < 127; ++c) atlas->Glyph(c);
    atlas->Flush();
    return R::Ok(std::move(atlas));
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

const GlyphQuad& GlyphAtlas::Glyph(std::uint32_t codePoint) {
    if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return it->second;
    // The entry is made before loading, so a character that fails is remembered as blank and not
    // tried again. References into an unordered_map survive later insertions, so returned quads
    // stay valid.
    GlyphQuad& quad = glyphs_[codePoint];
    FT_Face face = face_->face;
    if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER) != 0) return quad;
    const FT_GlyphSlot slot = face->glyph;
    quad.advance = static_cast<float>(slot->advance.x) / 64.0f;
    const int w = static_cast<int>(slot->bitmap.width);
    const int h = static_cast<int>(slot->bitmap.rows);
    // A space has no bitmap but keeps its advance, so the pen still moves.
    if (w == 0 || h == 0) return quad;
    // Starts a new row when the glyph and its padding do not fit: at penX_ 2020 a width of 30
    // needs 2054 of 2048. The row just closed sets the step down by its tallest glyph.
    if (penX_ + w + kPadding > kAtlasSize) {
        penX_ = 0;
        penY_ += rowHeight_ + kPadding;
        rowHeight_ = 0;
    }
    if (penY_ + h + kPadding > kAtlasSize) {
        if (!fullReported_) Debug::LogWarning("Window: the glyph atlas is full; further characters show blank");
        fullReported_ = true;
        return quad;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The bitmap's rows may be wider than the glyph. The pitch is in bytes, which equals pixels
    // for one channel; it is set back to 0 below because it is global GL state.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, slot->bitmap.pitch);
    glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, w, h, GL_RED, GL_UNSIGNED_BYTE, slot->bitmap.buffer);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    quad.offset = Vector2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top));
    quad.size = Vector2(static_cast<float>(w), static_cast<float>(h));
    constexpr float s = 1.0f / kAtlasSize;
    quad.uvMin = Vector2(static_cast<float>(penX_) * s, static_cast<float>(penY_) * s);
    quad.uvMax = Vector2(static_cast<float>(penX_ + w) * s, static_cast<float>(penY_ + h) * s);
    quad.blank = false;
    penX_ += w + kPadding;
    if (h > rowHeight_) rowHeight_ = h;
    // Tells Flush that the smaller levels are out of date.
    dirty_ = true;
    return quad;
}

void GlyphAtlas::Flush() {
    if (!dirty_) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glGenerateMipmap(GL_TEXTURE_2D);
    dirty_ = false;
}

}  // namespace engine
