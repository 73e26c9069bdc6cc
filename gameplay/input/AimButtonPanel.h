#pragma once
// The panel holding the aim trigger button; showing it shows the button.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace Vellmark {

class AimTriggerButton;

class AimButtonPanel : public engine::MonoBehaviour {
public:
    engine::Ref<AimTriggerButton> aimTriggerButton;

    void OnEnable() override;
};

}  // namespace Vellmark
