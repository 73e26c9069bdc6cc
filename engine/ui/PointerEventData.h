#pragma once
// The live record of one pointer (a finger or the mouse), kept by the event
// system and updated every frame the pointer is listed, also between events:
// code that keeps a reference from a press (the thumb joystick) reads the
// current position each frame. Valid for the life of the event system.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace engine {

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

// What a hit test found under a pointer.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Camera> eventCamera;  // null for a screen-overlay canvas
    Vector2 screenPosition;
    Vector3 worldPosition;
    int sortingOrder = 0;
    int depth = 0;  // draw order within the canvas, later on top
    int canvasIndex = 0;  // among canvases of equal order, the later enabled is on top
    bool overlay = true;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
public:
    static constexpr int kMouseLeftId = -1;

    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;  // since the previous frame
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;
    float clickTime = 0.0f;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    GameObject* pointerEnter() const { return pointerEnter_.get(); }
    GameObject* pointerPress() const { return pointerPress_.get(); }
    GameObject* rawPointerPress() const { return rawPointerPress_.get(); }
    GameObject* pointerDrag() const { return pointerDrag_.get(); }
    GameObject* lastPress() const { return lastPress_.get(); }
    void SetPointerPress(GameObject* go) {
        if (go != pointerPress_.get()) lastPress_ = pointerPress_;
        pointerPress_ = go;
    }
    void SetPointerEnter(GameObject* go) { pointerEnter_ = go; }
    void SetRawPointerPress(GameObject* go) { rawPointerPress_ = go; }
    void SetPointerDrag(GameObject* go) { pointerDrag_ = go; }

    // The camera the press was seen through (null on an overlay canvas).
    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera.get(); }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera.get(); }
    // Down now (between a press and its release).
    bool pressed() const { return pressed_; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    friend class EventSystem;
    Ref<GameObject> pointerEnter_;
    Ref<GameObject> pointerPress_;
    Ref<GameObject> rawPointerPress_;
    Ref<GameObject> pointerDrag_;
    Ref<GameObject> lastPress_;
    bool pressed_ = false;
    bool used_ = false;
    bool tracked_ = false;  // seen before: delta is meaningful
    bool active_ = false;   // the slot holds this pointer
    std::int64_t lastFrame_ = 0;
};

}  // namespace engine
