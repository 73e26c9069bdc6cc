#pragma once
// An on/off switch. A click flips it (unless it is the one that is on in a
// group that does not allow switching off) and raises onValueChanged with the
// new value; the checkmark graphic is shown while it is on.
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);

    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    bool isOn_ = false;
};

}  // namespace engine
