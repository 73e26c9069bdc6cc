/*
 * Sends left clicks through Press, so clicks and calls from code pass the same active and
 * interactable checks.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace engine {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    Press();
}

}  // namespace engine
