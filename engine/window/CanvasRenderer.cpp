/*
 * Turns a world's canvases, images, texts and GUI labels into one list of triangles in screen
 * pixels and draws it with a single OpenGL call. Create builds the shader program and vertex
 * layout; each Draw then sorts the canvases, walks their transforms and lets Gpu append vertices.
 * Solid shapes and glyphs sample the same atlas, and each vertex carries its own clip rect, so
 * neither a mask nor a switch from image to text breaks the batch. The camera and clip held in Gpu
 * are shared state, which Draw sets before elements are appended.
 */
#include "engine/window/CanvasRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/GlApi.h"
#include "engine/window/GlProgram.h"
#include "engine/window/GlStream.h"
#include "engine/window/GlyphAtlas.h"

namespace engine {
namespace {

// Maps pixels to clip space with the origin at the bottom left: on a screen 1920 wide, x 0 becomes
// -1, 960 becomes 0 and 1920 becomes 1. The clip rect is passed flat because it is the same for a
// whole triangle and must not be interpolated.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vClip;
void main() {
    vUv = aUv;
    vColor = aColor;
    vClip = aClip;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

// The atlas's red channel is coverage and only scales alpha. The upper clip bounds are exclusive,
// so a rect of zero width or height discards every fragment.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec4 vClip;  // screen pixels: min x, min y, max x, max y
uniform sampler2D uAtlas;
out vec4 oColor;
void main() {
    if (gl_FragCoord.x < vClip.x || gl_FragCoord.y < vClip.y || gl_FragCoord.x >= vClip.z || gl_FragCoord.y >= vClip.w) discard;
    oColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
})";

// The code point at the start of a UTF-8 sequence; U+FFFD for a broken one.
std::uint32_t DecodeUtf8(std::string_view s) {
    if (s.empty()) return 0xFFFD;
    // Going through unsigned char stops a signed char of 0x80 or more from being sign-extended.
    const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])); };
    const std::uint32_t c = b(0);
    if (c < 0x80) return c;
    // The lead byte gives the length; a continuation byte (0x80 to 0xBF) in first place gives 0
    // and is rejected.
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (n == 0 || s.size() < n) return 0xFFFD;
    // Keeps the payload bits of the lead byte. For C3 A9, n is 2 and the mask 0x1F, leaving 3; the
    // loop then makes (3 << 6) | 0x29 = 0xE9.
    std::uint32_t cp = c & (0x7Fu >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    return cp;
}

// The first sort key, lower drawn earlier: world space, then screen space with a camera, then the
// rest. A camera-mode canvas that has no camera falls into the last group.
int RenderOrderGroup(const Canvas& c) {
    if (c.renderMode() == RenderMode::WorldSpace) return 0;
    if (c.renderMode() == RenderMode::ScreenSpaceCamera && c.worldCamera() != nullptr) return 1;
    return 2;
}

// Glyphs are drawn at this share of the font size so that most fit the
// fixed cells of the engine's layout (half the font size wide).
constexpr float kGlyphScale = 0.85f;

}  // namespace

// Holds the GL objects and the vertex list being built. The append methods read camera and clip at
// the moment of the call, so a change affects only vertices added afterwards.
struct CanvasRenderer::Gpu {
    explicit Gpu(GlyphAtlas& a) : atlas(a) {}
    GlyphAtlas& atlas;
    gl::Program program;
    GLint screen = -1, sampler = -1;
    GLuint vao = 0, vbo = 0;
    std::size_t capacity = 0;
    static constexpr int kFloats = 12;
    std::vector<float> vertices;  // x, y, u, v, r, g, b, a, clip min x, min y, max x, max y
    // Set per canvas: how its points reach the screen.
    const Camera* camera = nullptr;
    int width = 0, height = 0;
    // The screen rect the masks above the element leave (everything without one).
    Rect clip = kNoClip;
    static constexpr Rect kNoClip = Rect::MinMaxRect(-1e9f, -1e9f, 1e9f, 1e9f);

    ~Gpu() {
        // Both names are still 0 when Create fails at the program build, before they are
        // generated. Deleting needs the GL context to be current.
        if (vbo != 0) glDeleteBuffers(1, &vbo);
        if (vao != 0) glDeleteVertexArrays(1, &vao);
    }

    // A point of the canvas in screen pixels; false behind the camera.
    bool ToScreen(const Transform& t, Vector2 local, Vector2& out) const {
        const Vector3 world = t.TransformPoint(Vector3(local.x, local.y, 0.0f));
        // Without a camera the canvas's world coordinates are already screen pixels.
        if (camera == nullptr) {
            out = Vector2(world.x, world.y);
            return true;
        }
        const Vector3 s = camera->WorldToScreenPoint(world);
        out = Vector2(s.x, s.y);
        return s.z > 0.0f;
    }

    void Vertex(Vector2 p, Vector2 uv, Color c) {
        vertices.insert(vertices.end(), {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, clip.xMin(), clip.yMin(), clip.xMax(), clip.yMax()});
    }

    // The screen bounds of the mask's rect, within the clip already set.
    Rect ClipTo(const RectTransform& mask) const {
        // All four corners are projected because a rotated or tilted rect has its extremes at any
        // of them; the clip is their axis-aligned bounds.
        const Rect r = mask.rect();
        Vector2 p[4];
        if (!ToScreen(mask, r.min(), p[0]) || !ToScreen(mask, {r.xMax(), r.yMin()}, p[1]) || !ToScreen(mask, r.max(), p[2]) ||
            !ToScreen(mask, {r.xMin(), r.yMax()}, p[3]))
            return Rect();
        float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
        for (const Vector2& q : p) x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        x0 = std::max(x0, clip.xMin()), y0 = std::max(y0, clip.yMin());
        x1 = std::min(x1, clip.xMax()), y1 = std::min(y1, clip.yMax());
        // Keeps disjoint rects from giving a negative size. A mask over x 0 to 50 inside a clip of
        // 100 to 200 gives x0 = 100 and x1 = 50, which becomes an empty span at 100.
        return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }

    // A quad of the transform's local rect (a, b corners) with its uv corners.
    void Quad(const Transform& t, Vector2 a, Vector2 b, Vector2 uvA, Vector2 uvB, Color c) {
        Vector2 p00, p10, p11, p01;
        // There is no clipping against the camera plane: one corner behind it drops the whole
        // quad.
        if (!ToScreen(t, a, p00) || !ToScreen(t, {b.x, a.y}, p10) || !ToScreen(t, b, p11) || !ToScreen(t, {a.x, b.y}, p01))
            return;
        const Vector2 u00 = uvA, u10{uvB.x, uvA.y}, u11 = uvB, u01{uvA.x, uvB.y};
        // Two triangles share the diagonal from p00 to p11, six vertices in all, since the draw
        // uses no index buffer.
        Vertex(p00, u00, c), Vertex(p10, u10, c), Vertex(p11, u11, c);
        Vertex(p00, u00, c), Vertex(p11, u11, c), Vertex(p01, u01, c);
    }

    // Both uv corners are the same atlas point, so the fill is uniform and goes through the glyph
    // shader unchanged.
    void Solid(const Transform& t, Vector2 a, Vector2 b, Color c) { Quad(t, a, b, atlas.solidUv(), atlas.solidUv(), c); }

    void DrawImage(const Image& image, const RectTransform& rt, Color c);
    void DrawText(const Text& text, const RectTransform& rt, Color c);
    void DrawLabel(const GUILabel& label, int screenHeight);
};

void CanvasRenderer::Gpu::DrawImage(const Image& image, const RectTransform& rt, Color c) {
    const Rect r = rt.rect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const Vector2 lo(r.x, r.y), hi(r.x + r.width, r.y + r.height);
    const float amount = image.fillAmount();
    // The fill amount matters only for filled images; a full one takes the plain quad whatever its
    // method.
    if (image.type() != Image::Type::Filled || amount >= 1.0f) {
        Solid(rt, lo, hi, c);
        return;
    }
    if (amount <= 0.0f) return;
    switch (image.fillMethod()) {
        case Image::FillMethod::Horizontal:
            // The bar grows from the origin side. At width 200 and amount 0.25, a right origin
            // covers the last 50 units and any other origin the first 50.
            if (image.fillOrigin() == static_cast<int>(Image::OriginHorizontal::Right))
                Solid(rt, {hi.x - r.width * amount, lo.y}, hi, c);
            else
                Solid(rt, lo, {lo.x + r.width * amount, hi.y}, c);
            return;
        case Image::FillMethod::Vertical:
            if (image.fillOrigin() == static_cast<int>(Image::OriginVertical::Top))
                Solid(rt, {lo.x, hi.y - r.height * amount}, hi, c);
            else
                Solid(rt, lo, {hi.x, lo.y + r.height * amount}, c);
            return;
        default: break;
    }
    // Radial: a fan from the wedge's centre, its rim on the rect's edge. The
    // angles and directions follow Image::IsFilledAt; the fan is the set of
    // points it reports covered, to a degree's chord.
    Vector2 centre, start;
    float sweep = 360.0f;
    // Masking keeps the origin within the four-entry tables below.
    const int o = image.fillOrigin() & 3;
    const bool cw = image.fillClockwise();
    // One step turns (0, 1) into (1, 0). Stepping the origin by one moves the centre to the next
    // corner or edge clockwise, so the starting direction turns with it.
    auto rotate90 = [](Vector2 v, int quarterTurnsClockwise) {
        for (int i = 0; i < (quarterTurnsClockwise & 3); ++i) v = {v.y, -v.x};
        return v;
    };
    if (image.fillMethod() == Image::FillMethod::Radial90) {
        static constexpr Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        centre = corners[o];
        start = rotate90(cw ? Vector2(0, 1) : Vector2(1, 0), o);
        sweep = 90.0f;
    } else if (image.fillMethod() == Image::FillMethod::Radial180) {
        static constexpr Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        centre = edges[o];
        start = rotate90(cw ? Vector2(-1, 0) : Vector2(1, 0), o);
        sweep = 180.0f;
    } else {
        static constexpr Vector2 dirs[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        centre = {0.5f, 0.5f};
        start = dirs[o];
    }
    const float total = amount * sweep * Mathf::Deg2Rad;
    // Steps of at most one degree: amount 0.25 of a full circle sweeps 90 degrees in 90 steps. The
    // minimum of two applies to very small fills.
    const int steps = std::max(2, static_cast<int>(std::ceil(amount * sweep)));
    // Angles are taken in the unit square and stretched to the rect afterwards. Half of a Radial90
    // fill therefore ends on the rect's diagonal even at 200 by 100: the direction (0.707, 0.707)
    // from corner (0, 0) meets the rim at (1, 1).
    auto toLocal = [&](Vector2 u) { return Vector2(r.x + u.x * r.width, r.y + u.y * r.height); };
    // Where the ray from the centre leaves the unit square.
    auto rim = [&](float angle) {
        // A positive angle turns counterclockwise in y-up coordinates, so a clockwise fill negates
        // it.
        const float a = cw ? -angle : angle;
        const Vector2 d(start.x * std::cos(a) - start.y * std::sin(a), start.x * std::sin(a) + start.y * std::cos(a));
        float t = 1e9f;
        // The nearest side hit wins. The small threshold ignores components that are only rounding
        // noise: a quarter turn clockwise from (0, 1) leaves d.y near -4e-8, and from a centre at
        // y 0 that would give t = 0 and collapse the rim point onto the centre.
        if (d.x > 1e-6f) t = std::min(t, (1.0f - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1.0f - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
        return centre + d * t;
    };
    Vector2 pc, prev;
    if (!ToScreen(rt, toLocal(centre), pc) || !ToScreen(rt, toLocal(rim(0.0f)), prev)) return;
    const Vector2 uv = atlas.solidUv();
    for (int i = 1; i <= steps; ++i) {
        Vector2 next;
        // A rim point behind the camera ends the fan, keeping the triangles already added.
        if (!ToScreen(rt, toLocal(rim(total * static_cast<float>(i) / static_cast<float>(steps))), next)) return;
        Vertex(pc, uv, c), Vertex(prev, uv, c), Vertex(next, uv, c);
        prev = next;
    }
}

void CanvasRenderer::Gpu::DrawText(const Text& text, const RectTransform& rt, Color c) {
    const TextLayout& layout = text.layout();
    const RichText& parsed = text.parsed();
    // Atlas metrics are in pixels at kPixelSize; this brings them to the text's font size, reduced
    // by kGlyphScale.
    const float scale = static_cast<float>(text.fontSize()) * kGlyphScale / static_cast<float>(GlyphAtlas::kPixelSize);
    const float box = (atlas.ascender() - atlas.descender()) * scale;
    for (int i = 0; i < parsed.characterCount(); ++i) {
        // Characters the layout did not place have no cell to draw in.
        if (!layout.IsPlaced(i)) continue;
        const std::uint32_t cp = DecodeUtf8(parsed.Character(i));
        if (cp == ' ' || cp == '\n') continue;
        const GlyphQuad& g = atlas.Glyph(cp);
        if (g.blank) continue;
        const Rect cell = layout.CharacterRect(i);
        // Centres the ascender-to-descender box in the cell, then moves up from its bottom to the
        // baseline; the descender is negative. With scaled values 15 and -5 in a cell 24 high, the
        // box is 20, the margin 2 and the baseline 7 above the cell's bottom.
        const float baseline = cell.y + 0.5f * (cell.height - box) - atlas.descender() * scale;
        // A glyph stays inside its cell: one wider than the cell (W, m) is narrowed to it.
        float left = cell.x + 0.5f * (cell.width - g.advance * scale) + g.offset.x * scale;
        float width = g.size.x * scale;
        // Only the quad shrinks, not its uv range, so the glyph is squeezed rather than cut. This
        // must precede the clamp, whose upper bound would otherwise fall below its lower one.
        if (width > cell.width) width = cell.width;
        left = std::clamp(left, cell.x, cell.x + cell.width - width);
        const Vector2 topLeft(left, baseline + g.offset.y * scale);
        const Vector2 bottomRight(left + width, topLeft.y - g.size.y * scale);
        // Rows of the atlas run downward: its top row belongs at the glyph's top.
        Quad(rt, {topLeft.x, bottomRight.y}, {bottomRight.x, topLeft.y}, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}, c);
    }
}

// Labels have no transform, so the quads are built directly in pixels through Vertex, on a fixed
// advance and line height.
void CanvasRenderer::Gpu::DrawLabel(const GUILabel& label, int screenHeight) {
    const float size = static_cast<float>(label.style.fontSize > 0 ? label.style.fontSize : 14);
    const float scale = size * kGlyphScale / static_cast<float>(GlyphAtlas::kPixelSize);
    const float advance = size * TextLayoutSettings::kAdvancePerFontSize;
    const float lineHeight = size * TextLayoutSettings::kLineHeightPerFontSize;
    const Color c = label.style.normal.textColor;
    // GUI rects count from the top-left corner.
    float x = label.position.x;
    // Flips to the bottom-left origin of the vertices: y 20 on a screen 1080 high gives 1060.
    float top = static_cast<float>(screenHeight) - label.position.y;
    const std::string_view s = label.text;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // substr shortens a sequence cut off at the end of the text; DecodeUtf8 then returns
        // U+FFFD, and i passes the end and stops the loop.
        const std::uint32_t cp = DecodeUtf8(s.substr(i, n));
        i += n;
        if (cp == '\n') {
            x = label.position.x;
            top -= lineHeight;
            continue;
        }
        const GlyphQuad& g = atlas.Glyph(cp);
        if (!g.blank) {
            // The line's bottom is top - lineHeight; the glyph box is centred above it as in
            // DrawText.
            const float baseline = top - lineHeight + 0.5f * (lineHeight - (atlas.ascender() - atlas.descender()) * scale) -
                                   atlas.descender() * scale;
            const float pen = x + 0.5f * (advance - g.advance * scale);
            const Vector2 tl(pen + g.offset.x * scale, baseline + g.offset.y * scale);
            const Vector2 br(tl.x + g.size.x * scale, tl.y - g.size.y * scale);
            const Vector2 uv00{g.uvMin.x, g.uvMax.y}, uv11{g.uvMax.x, g.uvMin.y};
            const Vector2 p00{tl.x, br.y}, p10{br.x, br.y}, p11{br.x, tl.y}, p01{tl.x, tl.y};
            Vertex(p00, uv00, c), Vertex(p10, {uv11.x, uv00.y}, c), Vertex(p11, uv11, c);
            Vertex(p00, uv00, c), Vertex(p11, uv11, c), Vertex(p01, {uv00.x, uv11.y}, c);
        }
        // Blank glyphs advance as well, so a space keeps its column.
        x += advance;
    }
}

Result<std::unique_ptr<CanvasRenderer>> CanvasRenderer::Create(GlyphAtlas& atlas) {
    using R = Result<std::unique_ptr<CanvasRenderer>>;
    // The constructor is private, which std::make_unique could not call.
    std::unique_ptr<CanvasRenderer> r(new CanvasRenderer());
    r->gpu_ = std::make_unique<Gpu>(atlas);
    Gpu& g = *r->gpu_;
    if (auto built = g.program.Build("canvas", kUiVertex, kUiFragment); !built) return R::Fail(built.error());
    g.screen = g.program.Uniform("uScreen");
    g.sampler = g.program.Uniform("uAtlas");
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glBindVertexArray(g.vao);
    // The buffer must be bound before the attribute pointers are set, because the vertex array
    // records the buffer bound at each of those calls. Draw then only needs to bind the vertex
    // array.
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // 12 floats make 48 bytes per vertex: position at byte 0, uv at 8, colour at 16, clip at 32.
    // The order must match Vertex and the shader's locations.
    const GLsizei stride = Gpu::kFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8 * sizeof(float)));
    glBindVertexArray(0);
    // Room for 8192 quads of six vertices, 589824 floats; a larger frame makes the vector grow,
    // and clear keeps that capacity.
    g.vertices.reserve(Gpu::kFloats * 6 * 8192);
    r->order_.reserve(64);
    return R::Ok(std::move(r));
}

// Defined here because unique_ptr needs the complete Gpu type to delete it, and the header only
// declares it.
CanvasRenderer::~CanvasRenderer() = default;

void CanvasRenderer::Draw(World& world, int width, int height) {
    Gpu& g = *gpu_;
    drawnGraphics_ = 0;
    g.vertices.clear();
    g.width = width;
    g.height = height;

    order_.clear();
    if (CanvasSystem* canvases = world.FindService<CanvasSystem>()) {
        canvases->ForEachCanvas([&](Canvas& c) {
            if (!c.isActiveAndEnabled()) return;
            // A nested canvas without its own sorting is left out, since the walk of the canvas
            // above it draws its contents.
            if (c.isRootCanvas() || c.overrideSorting()) order_.push_back(&c);
        });
    }
    // Stable, and in place: std::stable_sort would take a buffer from the heap every frame.
    auto before = [](const Canvas* a, const Canvas* b) {
        const int ga = RenderOrderGroup(*a), gb = RenderOrderGroup(*b);
        // The group outranks the sorting order: a world-space canvas of order 100 is still drawn
        // before a screen-space one of order 0.
        if (ga != gb) return ga < gb;
        return a->sortingOrder() < b->sortingOrder();
    };
    // An insertion sort that swaps only on a strict "before", so equals keep their order. A(5),
    // B(0), C(0) in one group becomes B, A, C and then B, C, A.
    for (std::size_t i = 1; i < order_.size(); ++i)
        for (std::size_t j = i; j > 0 && before(order_[j], order_[j - 1]); --j) std::swap(order_[j], order_[j - 1]);
    Camera* mainCamera = world.Service<CameraRegistry>().main();

    for (Canvas* canvas : order_) {
        const int group = RenderOrderGroup(*canvas);
        // A nested canvas sorts by its own values but is projected as its root is.
        const Canvas* root = canvas->rootCanvas();
        g.camera = nullptr;
        if (root->renderMode() == RenderMode::WorldSpace)
            g.camera = root->worldCamera() != nullptr ? root->worldCamera() : mainCamera;
        else if (group == 1 || root->renderMode() == RenderMode::ScreenSpaceCamera)
            g.camera = root->worldCamera();
        // A null camera would make ToScreen read world units as pixels, so a world-space canvas is
        // skipped when there is none.
        if (root->renderMode() == RenderMode::WorldSpace && g.camera == nullptr) continue;
        // Depth first, parents first; a nested canvas with its own sorting waits for its turn.
        auto walk = [&](auto&& self, const Transform& t) -> void {
            const GameObject& go = t.gameObject();
            if (!go.activeSelf() || go.destroyPending()) return;  // going at the frame's end: the layout gave it no room
            // The canvas being drawn is exempt, or one that overrides sorting would end its own
            // walk at once. A disabled nested canvas does not stop the walk, as it gets no turn of
            // its own.
            if (&t != &canvas->transform()) {
                if (const Canvas* nested = go.GetComponent<Canvas>(); nested != nullptr && nested->enabled() && nested->overrideSorting())
                    return;
            }
            // Saved so that a mask narrows only its own object and descendants; the restore after
            // the children gives siblings the earlier clip. The returns above come before any
            // change to it.
            const Rect outerClip = g.clip;
            const RectTransform* rt = RectTransform::Of(go);
            if (const RectMask2D* mask = go.GetComponent<RectMask2D>(); mask != nullptr && mask->enabled() && rt != nullptr)
                g.clip = g.ClipTo(*rt);
            if (rt != nullptr) {
                if (const Image* image = go.GetComponent<Image>(); image != nullptr && image->enabled()) {
                    Color c = image->color();
                    // effectiveAlpha replaces the colour's own alpha, and a result of zero skips
                    // the element.
                    c.a = image->effectiveAlpha();
                    if (c.a > 0.0f) {
                        g.DrawImage(*image, *rt, c);
                        ++drawnGraphics_;
                    }
                }
                // Text follows the image, so on an object with both it lies on top.
                if (const Text* text = go.GetComponent<Text>(); text != nullptr && text->enabled()) {
                    Color c = text->color();
                    c.a = text->effectiveAlpha();
                    if (c.a > 0.0f && !text->shownText().empty()) {
                        g.DrawText(*text, *rt, c);
                        ++drawnGraphics_;
                    }
                }
            }
            for (int i = 0; i < t.childCount(); ++i)
                if (const Transform* child = t.GetChild(i)) self(self, *child);
            g.clip = outerClip;
        };
        walk(walk, canvas->transform());
    }
    g.camera = nullptr;
    g.clip = Gpu::kNoClip;
    if (const GUIFrame* gui = world.FindService<GUIFrame>())
        for (int i = 0; i < gui->labelCount(); ++i) g.DrawLabel(gui->label(i), height);

    // Flushed once, after the last glyph request of the frame and before the draw that samples the
    // atlas. It runs even when there is nothing to draw.
    g.atlas.Flush();
    if (g.vertices.empty()) return;
    // Order alone decides what covers what, so depth testing is off.
    glDisable(GL_DEPTH_TEST);
    // Clockwise fills and mirrored transforms wind their triangles the other way, and culling
    // could remove them.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1 gives 0.5
    // + 0.5 = 1, where SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.program.id());
    glUniform2f(g.screen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(g.sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.atlas.texture());
    glBindVertexArray(g.vao);
    gl::UploadStream(g.vbo, g.capacity, g.vertices);
    // The count is in vertices, not floats: one quad is 72 floats, so 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.vertices.size() / Gpu::kFloats));
    glBindVertexArray(0);
}

}  // namespace engine
