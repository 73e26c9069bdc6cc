/*
 * Fills _button from the parent chain; either flag leaves it untouched.
 */
#include "ui/widgets/RVChecker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void RVChecker::Start() {
    if (chestButtons || shopButtons) return;
    _button = gameObject().GetComponentInParent<engine::Button>();
}
