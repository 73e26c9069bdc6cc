#pragma once
// Draws the 3D scene of a world through its main camera with OpenGL (needs
// the window's context current). It reads only the state the engine keeps:
//
// - Solid shapes: every enabled, non-trigger collider on an active object is
//   drawn as its shape (box, sphere, capsule, triangle mesh), so a level
//   without models still shows its geometry. A mesh renderer without a
//   collider draws its local bounds as a box once they are set (the default
//   unit cube means no shape was given); a disabled renderer hides its
//   object. Colour: the renderer's material colour, else a colour of the
//   object's layer. Back faces are culled, so a camera behind or inside a
//   wall sees through it. Bodies (capsules, spheres, and any shape on a rigid
//   body, as ragdoll bones are) thin out to a
//   screen-door pattern within 2.5 m of the camera (15 % of their pixels
//   right at the lens), so the body the camera looks over, which has no
//   model here, does not hide the view. Lit by one fixed sun and the render settings' ambient
//   light, fogged by the render settings' fog.
// - The sky: the skybox material's colour ("_Tint", else "_Color"), else the
//   fog colour while fog is on, else kDefaultSky.
// - Line renderers (the aim trajectory) and trail renderers (arrows) as
//   camera-facing ribbons with their widths and colours; playing particle
//   systems as camera-facing round spots spreading from their object over their
//   cycle.
// The camera's field of view, aspect and clip planes are read every frame,
// so zooms and the death camera's slow motion show as they happen.
//
// No heap allocation in a steady frame: vertex arrays are kept and reused.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/platform/Result.h"

namespace engine {

class World;
class Camera;

class SceneRenderer {
public:
    static constexpr Color kDefaultSky{0.53f, 0.71f, 0.89f, 1.0f};

    static Result<std::unique_ptr<SceneRenderer>> Create();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to the sky and draws the world; a world without a main camera
    // shows the sky only. The target is the bound framebuffer, width x height.
    void Draw(World& world, int width, int height);
    // The sky colour of a world's render settings.
    static Color SkyColor(World& world);

    // Shapes drawn in the last frame (for benchmarks and tests).
    int drawnShapes() const { return drawnShapes_; }

    struct Gpu;

private:
    SceneRenderer() = default;
    std::unique_ptr<Gpu> gpu_;
    int drawnShapes_ = 0;
};

}  // namespace engine
