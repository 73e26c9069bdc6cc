#pragma once
// Turns the virtual button "Fire1" (the first finger or the left mouse
// button) into four static events. The events outlive the input manager and
// reloads of the game scene.
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/input/Input.h"

namespace Vellmark {

class InputManager : public engine::MonoBehaviour {
public:
    using ClickAction = engine::Event<>;

    // Raised on the first press after each new input manager takes over.
    static inline ClickAction InitialClick;
    // The frame the button goes down.
    static inline ClickAction Clicked;
    // The frame the button goes up.
    static inline ClickAction ClickedUp;
    // Every frame the button is held, the frame it goes down included.
    static inline ClickAction ClickHold;

    static constexpr std::string_view buttonName = "Fire1";

    // The live input manager (absent once destroyed).
    static InputManager* instance();

    // While set no event is raised.
    bool isUserInputLocked = false;

    void Awake() override;
    void Update() override;

private:
    // Subscribed to Clicked by each manager that becomes the instance.
    static void OnFirstClick();

    engine::VirtualButton fire_;
};

}  // namespace Vellmark
