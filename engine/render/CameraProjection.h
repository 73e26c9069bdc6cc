#pragma once
// The perspective projection of a camera as plain values, and the conversions
// between world, viewport and screen space. Left-handed, y up; the camera
// looks along its local +z. Viewport: (0, 0) bottom-left to (1, 1) top-right
// of the camera's pixel rect; screen: pixels from the screen's bottom-left.
// The z of a viewport or screen point is the distance along the camera's
// forward axis (negative behind the camera).
#include <array>

#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

struct CameraProjection {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float fieldOfView = 60.0f;  // vertical, degrees
    float aspect = 1080.0f / 1920.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect pixelRect{0.0f, 0.0f, 1080.0f, 1920.0f};

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    // From the near plane through the point; z of the point is ignored.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

    // Left, right, bottom, top, near, far; normals point into the frustum.
    std::array<Plane, 6> FrustumPlanes() const;

private:
    // tan of half the vertical and horizontal opening.
    float TanHalfY() const;
};

}  // namespace engine
