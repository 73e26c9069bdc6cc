/*
 * Registers the camera with its world's CameraRegistry while it is enabled, and gathers pose, lens
 * and screen values into a CameraProjection. The static queries go through the current world,
 * while the instance methods use the world of the camera's own object. Pixel rect and aspect are
 * computed on each call, so a changed screen size shows at once.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/CameraRegistry.h"
#include "engine/render/Screen.h"

namespace engine {

Camera* Camera::main() {
    World* w = World::Current();
    return w != nullptr ? w->Service<CameraRegistry>().main() : nullptr;
}

int Camera::allCamerasCount() {
    World* w = World::Current();
    return w != nullptr ? static_cast<int>(w->Service<CameraRegistry>().cameras().size()) : 0;
}

void Camera::OnEnable() { gameObject().world().Service<CameraRegistry>().Add(*this); }
void Camera::OnDisable() { gameObject().world().Service<CameraRegistry>().Remove(*this); }

void Camera::SetFieldOfView(float degrees) {
    if (degrees != degrees) return;  // NaN keeps the old value
    // The limits keep the tangent of the half angle positive and finite; the projection divides by
    // it.
    fieldOfView_ = Mathf::Clamp(degrees, 0.00001f, 179.0f);
}

Rect Camera::pixelRect() const {
    const ScreenState& screen = gameObject().world().Service<ScreenState>();
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    // The part of the viewport rect that is on the screen.
    const float x0 = Mathf::Clamp01(rect_.x), y0 = Mathf::Clamp01(rect_.y);
    // Edges are clamped, not the size: x -0.25 with width 0.75 runs from 0 to 0.5, so 500 pixels
    // of a 1000 wide screen.
    const float x1 = Mathf::Clamp01(rect_.x + rect_.width), y1 = Mathf::Clamp01(rect_.y + rect_.height);
    return {x0 * w, y0 * h, Mathf::Max(x1 - x0, 0.0f) * w, Mathf::Max(y1 - y0, 0.0f) * h};
}

int Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().width); }
int Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().height); }

float Camera::aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    const Rect r = pixelRect();
    // An empty rect gives 1 instead of a division by zero.
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

// The result is a copy that does not follow later changes. The conversion helpers in the header
// build one per call, so take it once when converting many points.
CameraProjection Camera::projection() const {
    CameraProjection p;
    const Transform& t = transform();
    p.position = t.position();
    p.rotation = t.rotation();
    p.fieldOfView = fieldOfView_;
    p.aspect = aspect();
    p.nearClipPlane = near_;
    p.farClipPlane = far_;
    p.pixelRect = pixelRect();
    return p;
}

}  // namespace engine
