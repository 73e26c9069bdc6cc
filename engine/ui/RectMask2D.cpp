/*
 * Keeps an enabled mask registered with the world's CanvasSystem, and tests screen points against
 * the rect of its own object.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void RectMask2D::OnEnable() { gameObject().world().Service<CanvasSystem>().Register(*this); }

void RectMask2D::OnDisable() {
    if (CanvasSystem* s = gameObject().world().FindService<CanvasSystem>()) s->Unregister(*this);
}

bool RectMask2D::Contains(Vector2 screenPoint, const Camera* camera) const {
    const RectTransform* rt = RectTransform::Of(gameObject());
    // An object with a plain transform has no rect, so no point counts as inside.
    return rt != nullptr && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, camera);
}

}  // namespace engine
