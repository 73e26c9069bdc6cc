#pragma once
// A component with an enabled switch. Disabled: no update callbacks (and no
// Start until enabled), but it keeps its event subscriptions.
#include "engine/core/Component.h"

namespace engine {

class Behaviour : public Component {
public:
    bool enabled() const { return enabledSelf(); }
    void SetEnabled(bool enabled) { SetEnabledSelf(enabled); }
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
};

}  // namespace engine
