/*
 * Keeps an enabled layout group registered with the world's CanvasSystem, and arranges its
 * children once at enable without waiting for the system.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::OnEnable() {
    gameObject().world().Service<CanvasSystem>().Register(*this);
    SetLayout();
}

void LayoutGroup::OnDisable() {
    // Looked up without assuming it exists; with no system there is nothing to leave.
    if (CanvasSystem* s = gameObject().world().FindService<CanvasSystem>()) s->Unregister(*this);
}

float LayoutGroup::CalculatePreferredHeight() const {
    const RectTransform* self = rectTransform();
    return self != nullptr ? self->rect().height : 0.0f;
}

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

}  // namespace engine
