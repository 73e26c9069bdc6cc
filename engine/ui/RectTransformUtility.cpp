/*
 * Takes a screen point to a rect in stages: a ray, its crossing with the rect's plane, the rect's
 * local space, and last the containment test. The conversions return false when they find no
 * usable point and leave the output at zero. Callers must check the result, since zero is also a
 * valid point.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 p) {
    if (camera != nullptr) return camera->ScreenPointToRay({p.x, p.y, 0.0f});
    // Starts at z = -100 so that overlay rects near z = 0 lie ahead of the ray.
    return Ray({p.x, p.y, -100.0f}, Vector3::forward());
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (camera == nullptr) return {world.x, world.y};
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& world) {
    world = Vector3::zero();
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    // The normal's sign does not matter, as it cancels in the division for t; a rect is hit from
    // either side.
    const Vector3 normal = rect.rotation() * Vector3::back();
    const float denom = Vector3::Dot(ray.direction, normal);
    if (std::fabs(denom) < 1e-6f) return false;  // edge-on
    const float t = Vector3::Dot(rect.position() - ray.origin, normal) / denom;
    // Written as a negation so that NaN fails too; a negative t lies behind the ray's origin.
    if (!(t >= 0.0f) || !std::isfinite(t)) return false;
    world = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& local) {
    local = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const Vector3 l = rect.InverseTransformPoint(world);
    // Keeps a transform that cannot be inverted cleanly from passing infinities or NaN on to the
    // caller.
    if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect.rect().Contains(local);
}

}  // namespace engine
