#include "engine/render/CameraProjection.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Points on the camera's own plane would divide by zero; they are taken as
// just in front of (or behind) it, so they land far off screen, never NaN.
constexpr float kMinDepth = 1e-7f;
float SafeDepth(float z) {
    if (std::fabs(z) >= kMinDepth) return z;
    return z < 0.0f ? -kMinDepth : kMinDepth;
}
}  // namespace

float CameraProjection::TanHalfY() const { return std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad); }

Vector3 CameraProjection::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = Quaternion::Inverse(rotation) * (world - position);
    const float ty = TanHalfY();
    const float tx = ty * aspect;
    const float z = SafeDepth(local.z);
    const float ndcX = local.x / (z * tx);
    const float ndcY = local.y / (z * ty);
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z};
}

Vector3 CameraProjection::ViewportToWorldPoint(Vector3 viewport) const {
    const float ty = TanHalfY();
    const float tx = ty * aspect;
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * tx * viewport.z, (viewport.y * 2.0f - 1.0f) * ty * viewport.z,
                        viewport.z};
    return position + rotation * local;
}

Vector3 CameraProjection::ViewportToScreenPoint(Vector3 v) const {
    return {pixelRect.x + v.x * pixelRect.width, pixelRect.y + v.y * pixelRect.height, v.z};
}

Vector3 CameraProjection::ScreenToViewportPoint(Vector3 s) const {
    const float w = pixelRect.width != 0.0f ? pixelRect.width : 1.0f;
    const float h = pixelRect.height != 0.0f ? pixelRect.height : 1.0f;
    return {(s.x - pixelRect.x) / w, (s.y - pixelRect.y) / h, s.z};
}

Ray CameraProjection::ViewportPointToRay(Vector3 viewport) const {
    const float ty = TanHalfY();
    const float tx = ty * aspect;
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * tx, (viewport.y * 2.0f - 1.0f) * ty, 1.0f};
    const Vector3 direction = rotation * local;
    return Ray(position + direction * nearClipPlane, direction);
}

std::array<Plane, 6> CameraProjection::FrustumPlanes() const {
    const float ty = TanHalfY();
    const float tx = ty * aspect;
    // In camera space a side plane passes through the eye: x >= -z * tx is
    // inside the left one, and so on.
    const Vector3 localNormals[4] = {{1, 0, tx}, {-1, 0, tx}, {0, 1, ty}, {0, -1, ty}};
    std::array<Plane, 6> planes;
    for (int i = 0; i < 4; ++i) planes[static_cast<std::size_t>(i)] = Plane(rotation * localNormals[i], position);
    const Vector3 forward = rotation * Vector3::forward();
    planes[4] = Plane(forward, position + forward * nearClipPlane);
    planes[5] = Plane(-forward, position + forward * farClipPlane);
    return planes;
}

}  // namespace engine
