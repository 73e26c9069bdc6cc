/*
 * Switches toggles on and off and keeps the others in a group off when one turns on. Toggle::Set()
 * is the shared path: it stores the state, shows or hides the graphic, tells the group, then
 * raises the event.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    // Stops repeated events when the state is already as asked.
    if (on == isOn_) return;
    isOn_ = on;
    if (Graphic* g = graphic_.get()) g->SetEnabled(on);
    // The others go off before this toggle's own event, so its listeners see the group settled.
    if (on)
        if (ToggleGroup* gr = group_.get()) gr->NotifyToggleOn(*this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    if (g != nullptr) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
    group_ = group;
    if (group != nullptr) {
        group->RegisterToggle(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
    const ToggleGroup* gr = group_.get();
    // The toggle that is on stays on; the player changes the choice by clicking another.
    if (isOn_ && gr != nullptr && !gr->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* gr = group_.get()) gr->UnregisterToggle(*this);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    for (const Ref<Toggle>& t : toggles_)
        if (t.get() == &toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // Also sweeps out references to destroyed toggles.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // Iterates over a copy, because listeners called by SetIsOn() may add or remove toggles.
    const std::vector<Ref<Toggle>> snapshot = toggles_;
    for (const Ref<Toggle>& t : snapshot)
        if (Toggle* other = t.get(); other != nullptr && other != &toggle) other->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

void ToggleGroup::SetAllTogglesOff() {
    const std::vector<Ref<Toggle>> snapshot = toggles_;
    for (const Ref<Toggle>& t : snapshot)
        if (Toggle* other = t.get()) other->SetIsOn(false);
}

}  // namespace engine
