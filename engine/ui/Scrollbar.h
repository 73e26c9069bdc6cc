#pragma once
// A scroll bar: `value` 0..1 is where the handle sits along the bar, `size`
// 0..1 how much of the bar the handle covers. Dragging the handle (or the
// bar) moves the value with the pointer; a change raises onValueChanged.
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to 0..1 and snapped to the steps; raises onValueChanged on change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void SetSize(float s);
    int numberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int steps);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    // The handle, a child of the bar's sliding area; its anchors follow the value.
    RectTransform* handleRect() const { return handle_.get(); }
    void SetHandleRect(RectTransform* handle);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    void Set(float v, bool notify);
    void UpdateHandle();
    void MoveTo(PointerEventData& e);

    Ref<RectTransform> handle_;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f;
    float size_ = 0.2f;
    int steps_ = 0;
    Vector2 grabOffset_;
};

}  // namespace engine
