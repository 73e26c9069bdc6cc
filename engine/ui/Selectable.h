#pragma once
// Base of the elements a player operates (buttons, toggles, scroll bars, input
// fields). `interactable` and the canvas groups above decide whether it
// responds; `isPressed` is the pressed look while a pointer holds it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public MonoBehaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
    // Enabled on an active object.
    bool IsActive() const { return isActiveAndEnabled(); }
    bool isPressed() const { return pressed_ && IsInteractable(); }

    // The graphic that shows the element (the image of a button).
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    // The first graphic on this object when none was set.
    Graphic* image() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void OnDisable() override { pressed_ = false; }

private:
    Ref<Graphic> targetGraphic_;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
