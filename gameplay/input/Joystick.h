#pragma once
// The floating thumb joystick: its container jumps under the finger and
// follows it; the knob's offset gives a stick vector of length 0 to 1.
#include <functional>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Camera;
class PointerEventData;
class RectTransform;
}  // namespace engine

namespace Grivel {

class Joystick : public engine::MonoBehaviour,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    // The size the container takes at rest, so that a press anywhere finds it.
    static constexpr engine::Vector2 kRestSize{1080.0f, 1920.0f};

    int a = 1;  // speed factor with which the container follows the finger
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::RectTransform> handle;
    bool ArrowKeysSimulationEnabled = false;
    engine::Vector2 point;
    engine::Vector2 cachedContainerDelta;
    engine::Vector2 normalizedPoint;
    float maxLength = 0.0f;
    bool _isTouching = false;
    std::function<void()> OnJoystickDownAction;
    std::function<void()> OnJoystickUpAction;
    engine::Ref<engine::Camera> cam;
    // Margin in pixels the finger keeps from the screen's edges for the
    // container to follow it.
    float containersizeDeltaDevided2 = 50.0f;
    engine::Vector2 touch2;

    // The pointer record of the last press or drag: the event system's live
    // record, looked up again each frame by its id so that it never dangles.
    engine::PointerEventData* pointerEventData() const;

    bool IsTouching() const { return _isTouching; }
    float Horizontal() const;
    float Vertical() const;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    // The release comes from InputManager::ClickedUp instead.
    void OnPointerUp(engine::PointerEventData&) override {}
    void OnClickUp();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool WithinBoundaries(engine::Vector2 screenPoint) const;
    void FollowToward(engine::Vector2 screenPoint, float fraction);

    int pointerId_ = 0;
    bool hasPointer_ = false;
};

}  // namespace Grivel
