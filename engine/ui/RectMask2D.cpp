#include "engine/ui/RectMask2D.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

bool RectMask2D::Contains(Vector2 screenPoint, const Camera* camera) const {
    const RectTransform* rt = RectTransform::Of(gameObject());
    return rt != nullptr && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, camera);
}

}  // namespace engine
