#pragma once
// The on-screen aim button. A press starts aiming and hands the same finger
// to the joystick. The first time it is shown it runs a two-stage tutorial,
// remembered in the key-value store.
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace Vellmark {

class AimTriggerButton : public engine::MonoBehaviour, public engine::IPointerDownHandler {
public:
    static constexpr std::string_view kTutorial1Key = "tutorial1";
    static constexpr std::string_view kTutorial2Key = "tutorial2";
    static constexpr float kTutorial2Delay = 5.0f;

    AimTriggerButton();

    engine::Ref<engine::Image> aimTriggerButton1;
    engine::Ref<engine::Image> aimTriggerButton2;
    engine::Ref<engine::GameObject> tutorial1Obj;
    engine::Ref<engine::GameObject> tutorial2Obj1;
    engine::Ref<engine::GameObject> tutorial2Obj2;

    // True while the tutorial is still to come; false is stored as 1.
    static bool tutorial1();
    static void SetTutorial1(bool pending);
    static bool tutorial2();
    static void SetTutorial2(bool pending);

    void OnPointerDown(engine::PointerEventData& e) override;
    void ActivateTutorial2();

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetImagesEnabled(bool enabled);
};

}  // namespace Vellmark
