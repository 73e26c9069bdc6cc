/*
 * Records left-button presses and answers whether the element responds, for which its own flag and
 * the canvas groups above must agree.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAt(transform()); }

Graphic* Selectable::image() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    // Recorded even while not interactable, since isPressed() applies that test when read.
    if (e.button == InputButton::Left) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button == InputButton::Left) pressed_ = false;
}

}  // namespace engine
