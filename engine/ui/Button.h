#pragma once
// A button: a left click on it (press and release over it) while it is active
// and interactable raises onClick.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // What a click does, callable from code.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
