#pragma once
// At most one toggle of the group is on; with allowSwitchOff false a click
// cannot turn the one that is on off.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns the other toggles off (they raise their change events).
    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
