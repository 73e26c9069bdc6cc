/*
 * Sets the height of its own rect to the preferred height of its content, once on enabling and
 * again in each canvas layout pass while registered and active.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::OnEnable() {
    gameObject().world().Service<CanvasSystem>().Register(*this);
    SetLayout();
}

void ContentSizeFitter::OnDisable() {
    if (CanvasSystem* s = gameObject().world().FindService<CanvasSystem>()) s->Unregister(*this);
}

void ContentSizeFitter::SetLayout() {
    RectTransform* self = RectTransform::Of(gameObject());
    if (self == nullptr || verticalFit == FitMode::Unconstrained) return;
    const float height = LayoutUtility::GetPreferredHeight(*self);
    // Skips the write when the height already matches, since this runs every frame.
    if (height != self->rect().height) self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}

}  // namespace engine
