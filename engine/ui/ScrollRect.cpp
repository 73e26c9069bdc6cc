/*
 * Scrolls a content rect inside a view by moving its anchored position. Measuring is done in the
 * view's local space: ContentInView gives the content's box there, the callers work out a shift,
 * and MoveContent applies it in the space of the content's parent. Layout and drags then clamp the
 * content and bring the scrollbar up to date. The bar's own changes come back through
 * OnScrollbarValue.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <array>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

void ScrollRect::OnEnable() {
    gameObject().world().Service<CanvasSystem>().Register(*this);
    SetLayout();
}

void ScrollRect::OnDisable() {
    // A drag cut off by disabling must not carry on once the component is enabled again.
    dragging_ = false;
    if (CanvasSystem* s = gameObject().world().FindService<CanvasSystem>()) s->Unregister(*this);
}

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Of(gameObject());
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    // Detached first, so that a replaced bar no longer scrolls this content.
    if (Scrollbar* old = verticalScrollbar_.get()) old->onValueChanged.RemoveListener(this, &ScrollRect::OnScrollbarValue);
    verticalScrollbar_ = bar;
    if (bar != nullptr) bar->onValueChanged.AddListener(this, &ScrollRect::OnScrollbarValue);
    UpdateScrollbar();
}

Rect ScrollRect::ContentInView() const {
    const RectTransform* v = view();
    const RectTransform* c = content.get();
    if (v == nullptr || c == nullptr) return Rect();
    std::array<Vector3, 4> corners;
    c->GetWorldCorners(corners);
    const Vector3 a = v->InverseTransformPoint(corners[0]);
    const Vector3 b = v->InverseTransformPoint(corners[2]);
    // A negative scale or a half turn swaps the two corners, so the lower and upper bounds are
    // sorted out here.
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

void ScrollRect::MoveContent(Vector2 viewDelta) {
    RectTransform* v = view();
    RectTransform* c = content.get();
    if (v == nullptr || c == nullptr || (viewDelta.x == 0.0f && viewDelta.y == 0.0f)) return;
    // The same distance in the content's parent space (the view itself, as a rule).
    const Transform* parent = c->parent();
    Vector2 delta = viewDelta;
    // When the view is the parent the shift is already in the right space; otherwise it goes
    // through world space as a vector, which leaves positions out of it.
    if (parent != nullptr && parent != v) {
        const Vector3 world = v->TransformVector({viewDelta.x, viewDelta.y, 0.0f});
        const Vector3 local = parent->InverseTransformVector(world);
        delta = {local.x, local.y};
    }
    c->SetAnchoredPosition(c->anchoredPosition() + delta);
}

void ScrollRect::Clamp() {
    const RectTransform* v = view();
    if (v == nullptr || content.get() == nullptr) return;
    const Rect box = v->rect();
    const Rect in = ContentInView();
    Vector2 delta;
    if (horizontal) {
        // Content that fits is pinned to the left edge. Wider content is moved only when a gap
        // shows at one side, and then just far enough to close it.
        if (in.width <= box.width || in.xMin() > box.xMin())
            delta.x = box.xMin() - in.xMin();
        else if (in.xMax() < box.xMax())
            delta.x = box.xMax() - in.xMax();
    }
    if (vertical) {
        // Here the top is the resting edge. With a view from -100 to 100 and content from -220 to
        // 80, the gap at the top is 20 and the content moves up by 20.
        if (in.height <= box.height || in.yMax() < box.yMax())
            delta.y = box.yMax() - in.yMax();
        else if (in.yMin() > box.yMin())
            delta.y = box.yMin() - in.yMin();
    }
    MoveContent(delta);
}

float ScrollRect::verticalNormalizedPosition() const {
    const RectTransform* v = view();
    if (v == nullptr || content.get() == nullptr) return 1.0f;
    const Rect box = v->rect();
    const Rect in = ContentInView();
    const float range = in.height - box.height;
    // Content that fits counts as being at the top; this also keeps the division below from a zero
    // range.
    if (range <= 0.0f) return 1.0f;
    // 1 is the top and 0 the bottom. Content 500 high in a view of 200 has a range of 300; with 75
    // of it above the view the result is 0.75.
    return Mathf::Clamp01(1.0f - (in.yMax() - box.yMax()) / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    const RectTransform* v = view();
    if (v == nullptr || content.get() == nullptr) return;
    const Rect box = v->rect();
    const Rect in = ContentInView();
    const float range = std::max(0.0f, in.height - box.height);
    const float above = (1.0f - Mathf::Clamp01(value)) * range;  // content above the view's top
    // The shift from the current top to the wanted one, so the starting position does not matter:
    // value 0.75 with range 300 puts the content's top 75 above the view's.
    MoveContent({0.0f, box.yMax() + above - in.yMax()});
    UpdateScrollbar();
}

void ScrollRect::SetLayout() {
    Clamp();
    UpdateScrollbar();
}

void ScrollRect::UpdateScrollbar() {
    Scrollbar* bar = verticalScrollbar_.get();
    const RectTransform* v = view();
    if (bar == nullptr || v == nullptr || content.get() == nullptr) return;
    const float contentHeight = ContentInView().height;
    // The handle shows the visible share: a view of 200 over content of 500 gives 0.4. Empty
    // content counts as fully visible, which avoids dividing by zero.
    bar->SetSize(contentHeight > 0.0f ? v->rect().height / contentHeight : 1.0f);
    // Set without notifying, because OnScrollbarValue ends in this method again and would call
    // itself through the bar.
    bar->SetValueWithoutNotify(verticalNormalizedPosition());
}

void ScrollRect::OnScrollbarValue(float value) { SetVerticalNormalizedPosition(value); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    // Cleared before the checks, so a refused start leaves OnDrag with nothing to do.
    dragging_ = false;
    const RectTransform* v = view();
    const RectTransform* c = content.get();
    if (e.button != InputButton::Left || !isActiveAndEnabled() || v == nullptr || c == nullptr) return;
    // From where the press was, so the threshold's travel is not lost.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.pressPosition, e.pressEventCamera(), pointerStart_))
        return;
    // In view space, like pointerStart_, so that OnDrag can add the pointer's travel to it
    // directly.
    contentStart_ = ContentInView().position();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    const RectTransform* v = view();
    if (!dragging_ || e.button != InputButton::Left || v == nullptr) return;
    Vector2 local;
    // Uses the camera of the press, as the start point did, so both points are projected alike.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, e.pressEventCamera(), local)) return;
    // Measured from the start of the drag and not from the last event, so clamping adds up no
    // error. If the content stops at 30 while the pointer has gone 50, it stays there until the
    // pointer comes back below 30.
    Vector2 target = contentStart_ + (local - pointerStart_);
    const Vector2 now = ContentInView().position();
    // A locked axis aims at where it already is, so its shift is zero.
    if (!horizontal) target.x = now.x;
    if (!vertical) target.y = now.y;
    MoveContent(target - now);
    Clamp();
    UpdateScrollbar();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

}  // namespace engine
