/*
 * Switches the aim button's object on each time the panel is enabled, since the button switches
 * itself off when pressed.
 */
#include "gameplay/input/AimButtonPanel.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "gameplay/input/AimTriggerButton.h"

namespace Vellmark {

void AimButtonPanel::OnEnable() {
    if (AimTriggerButton* button = aimTriggerButton.get()) {
        button->gameObject().SetActive(true);
    } else {
        engine::Debug::LogError("AimButtonPanel '" + gameObject().name() + "' has no aim trigger button");
    }
}

}  // namespace Vellmark
