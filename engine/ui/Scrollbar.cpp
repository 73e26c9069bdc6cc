/*
 * Turns a value from 0 to 1 into the handle's place on the bar, and a pointer drag back into a
 * value. Set() limits and stores each new value, and UpdateHandle() writes it to the handle's
 * anchors, so the handle scales with its parent. OnBeginDrag() must run before OnDrag(), because
 * it records the grab offset that MoveTo() subtracts.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
bool Vertical(Scrollbar::Direction d) {
    return d == Scrollbar::Direction::BottomToTop || d == Scrollbar::Direction::TopToBottom;
}
bool Reversed(Scrollbar::Direction d) {
    return d == Scrollbar::Direction::RightToLeft || d == Scrollbar::Direction::TopToBottom;
}
}  // namespace

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

// NaN becomes 0. With 5 steps the stops lie 0.25 apart: 0.3 * 4 = 1.2 rounds to 1, giving 0.25.
// Zero or one step means no snapping, which also avoids dividing by zero.
void Scrollbar::Set(float v, bool notify) {
    float clamped = std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
    if (steps_ > 1) clamped = std::round(clamped * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    // An unchanged value ends here, so a listener that writes the same value back cannot loop.
    if (clamped == value_) return;
    value_ = clamped;
    UpdateHandle();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = std::isnan(s) ? 0.0f : Mathf::Clamp01(s);
    UpdateHandle();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    steps_ = steps < 0 ? 0 : steps;
    // Runs the current value through Set() again, so it snaps to the new steps and listeners hear
    // of any change.
    Set(value_, true);
}

void Scrollbar::SetDirection(Direction d) {
    direction_ = d;
    UpdateHandle();
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    UpdateHandle();
}

void Scrollbar::UpdateHandle() {
    RectTransform* h = handle_.get();
    if (h == nullptr) return;
    const int axis = Vertical(direction_) ? 1 : 0;
    // The handle's low edge only has 1 - size to move in: value 0.5 with size 0.2 starts at 0.4
    // and ends at 0.6.
    float start = value_ * (1.0f - size_);
    if (Reversed(direction_)) start = 1.0f - start - size_;
    Vector2 min = h->anchorMin();
    Vector2 max = h->anchorMax();
    min[axis] = start;
    max[axis] = start + size_;
    min[1 - axis] = 0.0f;
    max[1 - axis] = 1.0f;
    h->SetAnchors(min, max);
}

// The drag begins without the usual minimum movement, so small adjustments count.
void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    // A press outside the handle keeps a zero offset, so the handle's centre goes to the pointer.
    grabOffset_ = Vector2::zero();
    RectTransform* h = handle_.get();
    if (e.button != InputButton::Left || h == nullptr) return;
    Vector2 local;
    // Grabbing the handle keeps the grab point under the finger.
    if (RectTransformUtility::RectangleContainsScreenPoint(*h, e.pressPosition, e.pressEventCamera()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*h, e.pressPosition, e.pressEventCamera(), local))
        grabOffset_ = local - h->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
    MoveTo(e);
}

void Scrollbar::MoveTo(PointerEventData& e) {
    RectTransform* h = handle_.get();
    RectTransform* area = h != nullptr ? h->parentRect() : nullptr;
    if (area == nullptr) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera(), local)) return;
    const int axis = Vertical(direction_) ? 1 : 0;
    const Rect r = area->rect();
    const float length = r.size()[axis];
    const float handleLength = length * size_;
    const float travel = length - handleLength;
    // A handle that fills the bar has no travel, and dividing by it would be meaningless.
    if (travel <= 0.0f) return;
    // Inverse of UpdateHandle(): on a bar 100 long with size 0.2, a pointer 50 from the low end
    // gives (50 - 10) / 80 = 0.5.
    const float pos = local[axis] - grabOffset_[axis] - r.min()[axis] - handleLength * 0.5f;
    float v = pos / travel;
    if (Reversed(direction_)) v = 1.0f - v;
    SetValue(v);
}

}  // namespace engine
