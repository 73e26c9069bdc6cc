/*
 * Draws a world in two passes after clearing to the sky colour. The first walks the game objects
 * and draws their colliders, or a renderer's bounds, as lit solids; the second gathers lines,
 * trails and particles into one vertex list and draws it blended. Create builds the programs and
 * shapes once and needs a current GL context. Draw stores the camera's position and axes in Gpu
 * before the second pass, because Strip and Billboard turn their geometry towards the camera with
 * them.
 */
#include "engine/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Mesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRegistry.h"
#include "engine/render/Frustum.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"
#include "engine/window/GlApi.h"
#include "engine/window/GlProgram.h"
#include "engine/window/GlStream.h"

namespace engine {
namespace {

// Hands the world position to the fragment stage, which derives normal, fog and near fade from it.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
})";

// Flat shading from the screen-space derivatives of the world position: the
// shapes need no normals of their own.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uFadeRange;
out vec4 oColor;
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toCamera = uCamera - vWorld;
    // Only faces towards the camera are drawn: the derivatives' sign need not be worked out.
    if (dot(n, toCamera) < 0.0) n = -n;
    float sun = max(dot(n, -uSun), 0.0);
    vec3 c = uColor.rgb * (uAmbient + (vec3(1.0) - uAmbient) * sun);
    float d = length(toCamera);
    // Close to the lens a body thins out in a fixed screen-door pattern, so the
    // one the camera looks over (no model is drawn for it) does not hide the view.
    float nearFade = uFadeRange > 0.0 ? clamp((d - 0.4) / (uFadeRange - 0.4), 0.0, 1.0) : 1.0;
    if (nearFade < 1.0) {
        const float bayer[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0,
                                          3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
        ivec2 cell = ivec2(mod(gl_FragCoord.xy, 4.0));
        if (nearFade * 0.85 + 0.15 <= (bayer[cell.y * 4 + cell.x] + 0.5) / 16.0) discard;
    }
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFog.z - d) / max(uFog.z - uFog.y, 0.0001), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFog.x * d);
    else if (uFogMode == 3) { float e = uFog.x * d; f = exp(-e * e); }
    oColor = vec4(mix(uFogColor, c, f), uColor.a);
})";

// Ribbons have corner (0, 0) everywhere; a particle's quad runs -1..1 and
// fades to a round spot.
const char* kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";

// Alpha is full up to 0.6 from the quad's centre and gone at 1, so a particle's square corners, at
// about 1.41, vanish. A ribbon's corner has length 0 and keeps its alpha.
const char* kColorFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vCorner;
out vec4 oColor;
void main() { oColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.6, 1.0, length(vCorner)))); })";

// Shapes are made once, as plain position triangles.
void AddQuad(std::vector<float>& v, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // Two triangles sharing the diagonal a-c. The four corners must follow each other around the
    // quad, in either direction; Outward settles the winding.
    for (Vector3 p : {a, b, c, a, c, d}) v.insert(v.end(), {p.x, p.y, p.z});
}

// Side 1 around the origin, so scaling by a size gives a box of that size. Six quads make 36
// vertices.
std::vector<float> UnitCube() {
    std::vector<float> v;
    const float h = 0.5f;
    const Vector3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                          {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    AddQuad(v, p[0], p[1], p[2], p[3]);
    AddQuad(v, p[5], p[4], p[7], p[6]);
    AddQuad(v, p[4], p[0], p[3], p[7]);
    AddQuad(v, p[1], p[5], p[6], p[2]);
    AddQuad(v, p[3], p[2], p[6], p[7]);
    AddQuad(v, p[4], p[5], p[1], p[0]);
    return v;
}

// Radius 1.
std::vector<float> UnitSphere(int slices, int stacks) {
    std::vector<float> v;
    // j runs from the top pole (0, 1, 0) down to the bottom one, i around the y axis. At the poles
    // two corners of a quad fall together, which leaves one of its triangles without area.
    auto at = [&](int i, int j) {
        const float theta = static_cast<float>(j) / static_cast<float>(stacks) * Mathf::PI;
        const float phi = static_cast<float>(i) / static_cast<float>(slices) * 2.0f * Mathf::PI;
        return Vector3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) AddQuad(v, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    return v;
}

// Radius 1, from y -0.5 to 0.5, open at the ends (the capsule's caps close it).
std::vector<float> UnitCylinder(int slices) {
    std::vector<float> v;
    for (int i = 0; i < slices; ++i) {
        // Neighbouring slices compute their shared edge from the same angle, so no gap opens
        // between them.
        const float a0 = static_cast<float>(i) / static_cast<float>(slices) * 2.0f * Mathf::PI;
        const float a1 = static_cast<float>(i + 1) / static_cast<float>(slices) * 2.0f * Mathf::PI;
        const Vector3 b0(std::cos(a0), -0.5f, std::sin(a0)), b1(std::cos(a1), -0.5f, std::sin(a1));
        AddQuad(v, b0, b1, b1 + Vector3(0, 1, 0), b0 + Vector3(0, 1, 0));
    }
    return v;
}

// Turns every triangle of a shape around its axis (y for a cylinder, the
// centre for the rest) so that Cross(b - a, c - a) points outward, as the
// engine's meshes wind: back faces can then be culled.
std::vector<float> Outward(std::vector<float> v, bool aroundYAxis) {
    // Nine floats a triangle; the bound never reads past an incomplete one.
    for (std::size_t i = 0; i + 8 < v.size(); i += 9) {
        const Vector3 a(v[i], v[i + 1], v[i + 2]), b(v[i + 3], v[i + 4], v[i + 5]), c(v[i + 6], v[i + 7], v[i + 8]);
        // The centroid serves as the outward direction, which works because the shapes are convex
        // and centred on the origin.
        Vector3 out = (a + b + c) * (1.0f / 3.0f);
        if (aroundYAxis) out.y = 0.0f;
        // Swapping b and c reverses the winding. For a = (1, 0, 0), b = (0, 1, 0), c = (0, 0, 1)
        // the cross product is (1, 1, 1) and its dot with the centroid is 1, so the triangle
        // stays; with b and c exchanged it is -1 and they are swapped back.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), out) < 0.0f)
            for (int k = 0; k < 3; ++k) std::swap(v[i + 3 + static_cast<std::size_t>(k)], v[i + 6 + static_cast<std::size_t>(k)]);
    }
    return v;
}

// A vertex array, its buffer and the vertex count. There is no destructor: the owner calls
// Release, and a copy would name the same GL objects.
struct ShapeMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizei count = 0;
    void Make(const std::vector<float>& positions, GLenum usage = GL_STATIC_DRAW) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(float)), positions.data(), usage);
        glEnableVertexAttribArray(0);
        // The vertex array remembers the buffer bound at this moment, so later uploads into the
        // same vbo need no new attribute set-up.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        count = static_cast<GLsizei>(positions.size() / 3);
    }
    void Release() {
        if (vbo != 0) glDeleteBuffers(1, &vbo);
        if (vao != 0) glDeleteVertexArrays(1, &vao);
        // Zeroed names make a second Release do nothing.
        vao = vbo = 0;
    }
};

// Writes to the program in use. GL_FALSE means no transpose, so m[i] has to run down the columns.
void Upload(GLint location, const Matrix4x4& m) {
    float values[16];
    for (int i = 0; i < 16; ++i) values[i] = m[i];
    glUniformMatrix4fv(location, 1, GL_FALSE, values);
}

// Metres from the camera within which bodies thin out.
constexpr float kBodyFadeRange = 2.5f;

// A layer's colour where no material says otherwise: muted, told apart.
Color LayerColor(int layer) {
    static constexpr Color kPalette[8] = {
        {0.62f, 0.60f, 0.56f, 1}, {0.45f, 0.52f, 0.40f, 1}, {0.70f, 0.55f, 0.40f, 1}, {0.50f, 0.55f, 0.65f, 1},
        {0.78f, 0.30f, 0.25f, 1}, {0.40f, 0.40f, 0.45f, 1}, {0.65f, 0.62f, 0.35f, 1}, {0.55f, 0.42f, 0.55f, 1},
    };
    // The unsigned cast keeps the index in range for negative layers: -1 gives 7, and 9 wraps to
    // 1.
    return kPalette[static_cast<unsigned>(layer) % 8u];
}

// A fixed spread of directions for particles, the same every frame.
Vector3 SpreadDirection(int i) {
    const float golden = 2.39996323f;
    // Heights step from 0.96875 down to -0.96875 over 32 directions and then repeat. The angle
    // below keeps growing with i, so direction 32 has the height of direction 0 but points
    // elsewhere.
    const float y = 1.0f - (static_cast<float>(i % 32) + 0.5f) / 16.0f;
    // The radius that makes the direction length 1 at this height; the max guards the root against
    // rounding below zero.
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float a = golden * static_cast<float>(i);
    return {r * std::cos(a), y, r * std::sin(a)};
}

}  // namespace

// The GL objects and the scratch data kept between frames. Its destructor deletes GL names, so the
// context must still be current then.
struct SceneRenderer::Gpu {
    gl::Program lit;
    GLint litModel = -1, litViewProjection = -1, litColor = -1, litSun = -1, litAmbient = -1, litCamera = -1,
          litFogMode = -1, litFogColor = -1, litFog = -1, litFadeRange = -1;
    gl::Program color;
    GLint colorViewProjection = -1;
    ShapeMesh cube, sphere, cylinder;
    ShapeMesh triangles;  // mesh colliders, streamed
    GLuint ribbonVao = 0, ribbonVbo = 0;
    // Bytes allocated in ribbonVbo; UploadStream updates it when the buffer grows.
    std::size_t ribbonCapacity = 0;
    static constexpr int kRibbonFloats = 9;  // position 3, colour 4, corner 2
    std::vector<float> ribbon;
    std::vector<float> meshScratch;     // positions of one mesh collider
    Matrix4x4 viewProjection = Matrix4x4::identity();
    Vector3 cameraPosition, cameraRight, cameraUp;

    ~Gpu() {
        cube.Release();
        sphere.Release();
        cylinder.Release();
        triangles.Release();
        if (ribbonVbo != 0) glDeleteBuffers(1, &ribbonVbo);
        if (ribbonVao != 0) glDeleteVertexArrays(1, &ribbonVao);
    }

    // Bodies (spheres and capsules) thin out within this distance of the camera; 0: solid.
    void DrawShape(const ShapeMesh& mesh, const Matrix4x4& model, Color c, float fadeRange = 0.0f) {
        // Uniforms go to the program in use, so the lit program must be bound before this call.
        glUniform1f(litFadeRange, fadeRange);
        // The view mirrors z (left-handed world, right-handed GL), so outward faces
        // come out clockwise; a mirroring model matrix turns them back.
        glFrontFace(model.determinant() < 0.0f ? GL_CCW : GL_CW);
        Upload(litModel, model);
        glUniform4f(litColor, c.r, c.g, c.b, c.a);
        glBindVertexArray(mesh.vao);
        glDrawArrays(GL_TRIANGLES, 0, mesh.count);
    }

    // The order of the nine floats must match the attribute offsets set in Create. The default
    // corner (0, 0) leaves the colour unfaded.
    void Vertex(Vector3 p, Color c, Vector2 corner = {}) {
        ribbon.insert(ribbon.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, corner.x, corner.y});
    }

    // A camera-facing strip through points; width and colour from t = 0 at the first point to 1 at the last.
    template <class PointAt>
    void Strip(int count, PointAt&& pointAt, float startWidth, float endWidth, Color startColor, Color endColor) {
        // One point makes no segment, and t below divides by count - 1. It also means pointAt is
        // never called for an empty line.
        if (count < 2) return;
        Vector3 prevLeft, prevRight;
        Color prevColor;
        for (int i = 0; i < count; ++i) {
            const Vector3 p = pointAt(i);
            // The direction comes from the neighbours on both sides, so bends are averaged; at the
            // ends the clamped index leaves just the one segment.
            const Vector3 along = pointAt(std::min(i + 1, count - 1)) - pointAt(std::max(i - 1, 0));
            // At right angles to both the path and the view ray, which turns the strip's flat side
            // to the camera.
            Vector3 side = Vector3::Cross(along, cameraPosition - p).normalized();
            const float t = static_cast<float>(i) / static_cast<float>(count - 1);
            // Half the width on each side: a width of 0.2 puts the edges 0.1 from the path.
            side = side * (0.5f * Mathf::Lerp(startWidth, endWidth, t));
            const Color c = Color::Lerp(startColor, endColor, t);
            const Vector3 left = p - side, right = p + side;
            // Each point after the first adds two triangles back to the previous pair of edges, so
            // segments join without gaps. Five points give 4 * 6 = 24 vertices.
            if (i > 0) {
                Vertex(prevLeft, prevColor);
                Vertex(prevRight, prevColor);
                Vertex(right, c);
                Vertex(prevLeft, prevColor);
                Vertex(right, c);
                Vertex(left, c);
            }
            prevLeft = left;
            prevRight = right;
            prevColor = c;
        }
    }

    // A square in the camera's right and up plane, size units wide. The corner values -1 to 1
    // drive the round fade in the fragment shader.
    void Billboard(Vector3 centre, float size, Color c) {
        const Vector3 r = cameraRight * (0.5f * size), u = cameraUp * (0.5f * size);
        const Vector3 a = centre - r - u, b = centre + r - u, d = centre - r + u, e = centre + r + u;
        Vertex(a, c, {-1, -1}), Vertex(b, c, {1, -1}), Vertex(e, c, {1, 1});
        Vertex(a, c, {-1, -1}), Vertex(e, c, {1, 1}), Vertex(d, c, {-1, 1});
    }
};

Result<std::unique_ptr<SceneRenderer>> SceneRenderer::Create() {
    using R = Result<std::unique_ptr<SceneRenderer>>;
    std::unique_ptr<SceneRenderer> r(new SceneRenderer());
    r->gpu_ = std::make_unique<Gpu>();
    Gpu& g = *r->gpu_;
    // On failure r goes out of scope and Gpu's destructor releases what exists; names still 0 are
    // skipped.
    if (auto built = g.lit.Build("scene", kLitVertex, kLitFragment); !built) return R::Fail(built.error());
    if (auto built = g.color.Build("ribbon", kColorVertex, kColorFragment); !built) return R::Fail(built.error());
    // Locations exist only after linking, so these lookups follow both builds.
    g.litModel = g.lit.Uniform("uModel");
    g.litViewProjection = g.lit.Uniform("uViewProjection");
    g.litColor = g.lit.Uniform("uColor");
    g.litSun = g.lit.Uniform("uSun");
    g.litAmbient = g.lit.Uniform("uAmbient");
    g.litCamera = g.lit.Uniform("uCamera");
    g.litFogMode = g.lit.Uniform("uFogMode");
    g.litFogColor = g.lit.Uniform("uFogColor");
    g.litFog = g.lit.Uniform("uFog");
    g.litFadeRange = g.lit.Uniform("uFadeRange");
    g.colorViewProjection = g.color.Uniform("uViewProjection");
    // Culling relies on outward winding, so each fixed shape goes through Outward first.
    g.cube.Make(Outward(UnitCube(), false));
    g.sphere.Make(Outward(UnitSphere(16, 10), false));
    g.cylinder.Make(Outward(UnitCylinder(16), true));
    // Starts empty; Draw fills it anew for each mesh collider and sets its count.
    g.triangles.Make({}, GL_STREAM_DRAW);
    glGenVertexArrays(1, &g.ribbonVao);
    glGenBuffers(1, &g.ribbonVbo);
    glBindVertexArray(g.ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.ribbonVbo);
    // 36 bytes a vertex: position at 0, colour at 12, corner at 28.
    const GLsizei stride = Gpu::kRibbonFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(7 * sizeof(float)));
    // Room for 4096 quads of six vertices before the vector has to reallocate during a frame.
    g.ribbon.reserve(Gpu::kRibbonFloats * 6 * 4096);
    g.meshScratch.reserve(3 * 3 * 4096);
    return R::Ok(std::move(r));
}

// Defined here because Gpu is complete only in this source.
SceneRenderer::~SceneRenderer() = default;

// A skybox material decides first, by its tint if it has one and otherwise by its plain colour.
// Without a skybox the fog colour is used when fog is on, so distant shapes blend into the
// background.
Color SceneRenderer::SkyColor(World& world) {
    const RenderSettingsState& s = world.Service<RenderSettingsState>();
    if (const Material* sky = s.skybox.get()) {
        static const int kTint = Shader::PropertyToID("_Tint");
        return sky->HasProperty(kTint) ? sky->GetColor(kTint) : sky->color();
    }
    return s.fog ? s.fogColor : kDefaultSky;
}

void SceneRenderer::Draw(World& world, int width, int height) {
    Gpu& g = *gpu_;
    drawnShapes_ = 0;
    const Color sky = SkyColor(world);
    // glClear obeys the scissor test and the depth mask, so state left by earlier drawing must be
    // undone before it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Camera* camera = world.Service<CameraRegistry>().main();
    // With no main camera or no area the frame is just the sky colour.
    if (camera == nullptr || width < 1 || height < 1) return;

    const CameraProjection p = camera->projection();
    // Our world is left-handed with the camera looking along +z; GL looks along -z.
    const Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(p.position, p.rotation, Vector3::one()).inverse();
    // Applied from right to left: world to camera, z flipped, then projected.
    g.viewProjection = Matrix4x4::Perspective(p.fieldOfView, p.aspect, p.nearClipPlane, p.farClipPlane) * view;
    g.cameraPosition = p.position;
    g.cameraRight = p.rotation * Vector3::right();
    g.cameraUp = p.rotation * Vector3::up();
    const auto planes = p.FrustumPlanes();

    const RenderSettingsState& settings = world.Service<RenderSettingsState>();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Back faces are culled, so a camera behind or inside a wall sees through it.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Must come before the uniform calls below and before each DrawShape.
    glUseProgram(g.lit.id());
    Upload(g.litViewProjection, g.viewProjection);
    // The direction the light travels; the shader negates it to point at the sun.
    const Vector3 sun = Vector3(-0.35f, -1.0f, 0.45f).normalized();
    glUniform3f(g.litSun, sun.x, sun.y, sun.z);
    const Color ambient = settings.ambientLight * settings.ambientIntensity;
    // Clamped because the shader gives the sun the remaining 1 - ambient. Ambient 0.3 with the sun
    // at half strength gives 0.3 + 0.7 * 0.5 = 0.65.
    glUniform3f(g.litAmbient, Mathf::Clamp01(ambient.r), Mathf::Clamp01(ambient.g), Mathf::Clamp01(ambient.b));
    glUniform3f(g.litCamera, p.position.x, p.position.y, p.position.z);
    // The shader takes 1 as linear, 2 as exponential, 3 as squared exponential and 0 as no fog, so
    // the enum's values must match these.
    glUniform1i(g.litFogMode, settings.fog ? static_cast<int>(settings.fogMode) : 0);
    glUniform3f(g.litFogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    // Packed as density, start, end. In linear mode with start 10 and end 50, a point 30 away
    // keeps (50 - 30) / 40 = half of its own colour.
    glUniform3f(g.litFog, settings.fogDensity, settings.fogStartDistance, settings.fogEndDistance);

    world.ForEachGameObject([&](GameObject& go) {
        if (!go.activeInHierarchy()) return;
        Renderer* renderer = nullptr;
        bool hasCollider = false;
        bool moving = false;
        // A pass of its own, because the renderer or rigid body may come after a collider in the
        // component list. The last MeshRenderer found is the one used.
        for (int i = 0; i < go.componentCount(); ++i) {
            Component& c = go.GetComponentAt(i);
            if (auto* mr = dynamic_cast<MeshRenderer*>(&c)) renderer = mr;
            if (dynamic_cast<Rigidbody*>(&c) != nullptr) moving = true;
        }
        // Bodies thin out near the lens: capsules and spheres, and anything on a rigid body (ragdoll bones).
        const float boxFade = moving ? kBodyFadeRange : 0.0f;
        // A disabled MeshRenderer hides the whole object, its colliders included.
        if (renderer != nullptr && !renderer->enabled()) return;
        Color color = LayerColor(go.layer());
        if (renderer != nullptr)
            if (const Material* m = renderer->sharedMaterial()) color = m->color();
        const Transform& t = go.transform();
        for (int i = 0; i < go.componentCount(); ++i) {
            auto* collider = dynamic_cast<Collider*>(&go.GetComponentAt(i));
            if (collider == nullptr) continue;
            // Set before the tests below, so an object whose colliders are disabled, triggers or
            // out of view does not fall back to its renderer's bounds.
            hasCollider = true;
            if (!collider->enabled() || collider->isTrigger()) continue;
            if (!Frustum::TestPlanesAABB(planes, collider->bounds())) continue;
            const ColliderShape shape = collider->shape();
            const Vector3 scale = t.lossyScale();
            const Vector3 absScale(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
            // Counts one for each collider that passes culling; a capsule counts once although it
            // takes three draws.
            ++drawnShapes_;
            switch (shape.type) {
                case ColliderShape::Type::Box:
                    // Read from right to left: the unit cube is sized, moved to the collider's
                    // centre, then placed by the object. With size (2, 1, 4) and centre (0, 0.5,
                    // 0) the corner (0.5, 0.5, 0.5) becomes (1, 1, 2) in local space.
                    g.DrawShape(g.cube, t.localToWorldMatrix() * Matrix4x4::Translate(shape.center) * Matrix4x4::Scale(shape.size),
                                color, boxFade);
                    break;
                case ColliderShape::Type::Sphere: {
                    // The largest scale counts on all axes, so the shape stays round: radius 0.5
                    // under scale (1, 2, 3) gives 1.5.
                    const float r = shape.radius * std::max({absScale.x, absScale.y, absScale.z});
                    g.DrawShape(g.sphere, Matrix4x4::TRS(t.TransformPoint(shape.center), t.rotation(), Vector3(r, r, r)), color,
                                kBodyFadeRange);
                    break;
                }
                case ColliderShape::Type::Capsule: {
                    // 0, 1 and 2 stand for x, y and z; other values are clamped to the nearest.
                    const int axis = std::clamp(shape.direction, 0, 2);
                    const float along = axis == 0 ? absScale.x : axis == 1 ? absScale.y : absScale.z;
                    // The thickness follows the larger scale of the two axes across the capsule.
                    const float across = axis == 0 ? std::max(absScale.y, absScale.z)
                                         : axis == 1 ? std::max(absScale.x, absScale.z)
                                                     : std::max(absScale.x, absScale.y);
                    const float r = shape.radius * across;
                    // Distance from the centre to the centre of each cap. Height 2 and radius 0.5
                    // at scale 1 give 0.5: a cylinder 1 long plus two caps of 0.5. A height below
                    // the diameter gives 0, and the capsule becomes a sphere.
                    const float half = std::max(0.0f, 0.5f * shape.height * along - r);
                    // The cylinder stands on y; turn it onto the capsule's axis.
                    const Quaternion onAxis = axis == 0   ? Quaternion::AngleAxis(90.0f, Vector3::forward())
                                              : axis == 2 ? Quaternion::AngleAxis(90.0f, Vector3::right())
                                                          : Quaternion::identity();
                    const Quaternion rotation = t.rotation() * onAxis;
                    const Vector3 centre = t.TransformPoint(shape.center);
                    const Vector3 up = rotation * Vector3::up();
                    // The unit cylinder is 1 high, so its y scale is the full length between the
                    // cap centres.
                    g.DrawShape(g.cylinder, Matrix4x4::TRS(centre, rotation, Vector3(r, 2.0f * half, r)), color, kBodyFadeRange);
                    // Both caps are whole spheres; their inner halves lie inside the cylinder.
                    g.DrawShape(g.sphere, Matrix4x4::TRS(centre + up * half, rotation, Vector3(r, r, r)), color, kBodyFadeRange);
                    g.DrawShape(g.sphere, Matrix4x4::TRS(centre - up * half, rotation, Vector3(r, r, r)), color, kBodyFadeRange);
                    break;
                }
                case ColliderShape::Type::Mesh: {
                    if (shape.mesh == nullptr) break;
                    g.meshScratch.clear();
                    const auto& verts = shape.mesh->vertices;
                    // Expands the indexed mesh into plain positions, since DrawShape draws without
                    // an index buffer.
                    for (std::uint32_t index : shape.mesh->indices) {
                        if (index >= verts.size()) continue;
                        const Vector3 v = verts[index];
                        g.meshScratch.insert(g.meshScratch.end(), {v.x, v.y, v.z});
                    }
                    glBindBuffer(GL_ARRAY_BUFFER, g.triangles.vbo);
                    // Replaces the buffer's storage but not its name, so the vertex array made in
                    // Create still points to it.
                    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.meshScratch.size() * sizeof(float)),
                                 g.meshScratch.data(), GL_STREAM_DRAW);
                    g.triangles.count = static_cast<GLsizei>(g.meshScratch.size() / 3);
                    // The positions are in the object's local space. No fade range is passed, so
                    // meshes stay solid near the camera.
                    g.DrawShape(g.triangles, t.localToWorldMatrix(), color);
                    break;
                }
            }
        }
        // The default bounds (a unit cube at the origin) say no shape was given: nothing to draw.
        const Bounds unset(Vector3::zero(), Vector3::one());
        // An object with a renderer but no collider shows as a box. Culling uses the world bounds,
        // while the box is built from the local ones and turns with the object.
        if (renderer != nullptr && !hasCollider &&
            (renderer->localBounds().center != unset.center || renderer->localBounds().extents != unset.extents) &&
            Frustum::TestPlanesAABB(planes, renderer->bounds())) {
            const Bounds b = renderer->localBounds();
            ++drawnShapes_;
            g.DrawShape(g.cube, t.localToWorldMatrix() * Matrix4x4::Translate(b.center) * Matrix4x4::Scale(b.size()), color);
        }
    });

    // Ribbons and particles: unlit, blended, drawn over the solids without writing depth.
    g.ribbon.clear();
    // Collects vertices and draws nothing yet, so all ribbons and particles share one upload and
    // one draw call. There is no frustum test here.
    world.ForEachGameObject([&](GameObject& go) {
        if (!go.activeInHierarchy()) return;
        for (int i = 0; i < go.componentCount(); ++i) {
            Component& c = go.GetComponentAt(i);
            if (auto* line = dynamic_cast<LineRenderer*>(&c)) {
                if (!line->enabled()) continue;
                const auto& points = line->positions();
                const Transform& t = go.transform();
                // Hides the World parameter of the same name within this branch.
                const bool world = line->useWorldSpace();
                const int n = line->positionCount();
                // A loop adds one more point, which k % n turns back into the first: with 4
                // points, k = 4 reads point 0 and closes the shape. Two points have nothing to
                // close.
                const int count = line->loop() && n > 2 ? n + 1 : n;
                const float m = line->widthMultiplier();
                g.Strip(
                    count,
                    [&](int k) {
                        const Vector3 v = points[static_cast<std::size_t>(k % n)];
                        return world ? v : t.TransformPoint(v);
                    },
                    line->startWidth() * m, line->endWidth() * m, line->startColor(), line->endColor());
            } else if (auto* trail = dynamic_cast<TrailRenderer*>(&c)) {
                if (!trail->enabled()) continue;
                // Oldest point first: the end width and colour belong to the tail.
                g.Strip(
                    trail->positionCount(), [&](int k) { return trail->GetPosition(k); }, trail->endWidth(),
                    trail->startWidth(), trail->endColor(), trail->startColor());
            } else if (auto* particles = dynamic_cast<ParticleSystem*>(&c)) {
                // A paused system is still drawn; a stopped one is not.
                if (!particles->isPlaying() && !particles->isPaused()) continue;
                const ParticleSystem::MainModule& main = particles->main();
                const float age = particles->time();
                // A system that does not loop is finished once its single lifetime has passed.
                if (main.startLifetime > 0.0f && age > main.startLifetime && !main.loop) continue;
                // Progress through the lifetime from 0 towards 1, shared by all particles of the
                // system. Lifetime 2 at time 5 gives fmod 1, so 0.5. Without a lifetime it stays
                // 0.
                const float life = main.startLifetime > 0.0f ? std::fmod(age, main.startLifetime) / main.startLifetime : 0.0f;
                // Uses 12 when the system reports no particles, and at most 64 or maxParticles.
                // The inner max keeps the upper limit at 1 or more, as std::clamp needs a low
                // bound no greater than the high one. A count of 100 with maxParticles 50 shows
                // 50.
                const int shown = std::clamp(particles->particleCount() > 0 ? particles->particleCount() : 12, 1,
                                             std::min(std::max(main.maxParticles, 1), 64));
                Color color = main.startColor;
                // Fades out evenly and reaches zero at the end of the lifetime.
                color.a *= 1.0f - life;
                const Vector3 origin = go.transform().position();
                // Speed times elapsed time: speed 5 at half of a lifetime of 2 has gone 5 units.
                const float travel = main.startSpeed * life * std::max(main.startLifetime, 0.0f);
                // The extra 0.15 * size * life spreads the spots a little even at speed 0.
                for (int k = 0; k < shown; ++k)
                    g.Billboard(origin + SpreadDirection(k) * (travel + 0.15f * main.startSize * life), main.startSize, color);
            }
        }
    });
    // Undoes the culling and winding that the solids needed. Depth test and blending stay on,
    // because solids must still hide the ribbons behind them.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    if (!g.ribbon.empty()) {
        glUseProgram(g.color.id());
        Upload(g.colorViewProjection, g.viewProjection);
        glBindVertexArray(g.ribbonVao);
        gl::UploadStream(g.ribbonVbo, g.ribbonCapacity, g.ribbon);
        // Without depth writes, overlapping particles blend instead of cutting each other off. The
        // mask goes back on afterwards for later drawing.
        glDepthMask(GL_FALSE);
        // The draw call counts vertices, not floats, hence the division by nine.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.ribbon.size() / Gpu::kRibbonFloats));
        glDepthMask(GL_TRUE);
    }
    // Unbound so that later attribute calls cannot change the ribbon's vertex array.
    glBindVertexArray(0);
}

}  // namespace engine
