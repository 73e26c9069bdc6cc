#pragma once
// A viewport that shows part of a larger content and moves it with a drag of
// the pointer (on the content or anywhere the viewport takes hits). The
// content is a child of the viewport; it is kept within the view on the
// scrolling axes: a content taller (wider) than the view never leaves a gap at
// the view's top or bottom (left or right), and one that fits rests at the
// view's top (left). A press that becomes a drag scrolls and clicks nothing;
// a tap still reaches what lies under it. No inertia: the content stops when
// the pointer does. An optional vertical scroll bar shows the view's share of
// the content and where it is, and scrolls it when dragged. Kept in step in
// the canvases' layout pass, after the content size fitters and layout
// groups, so a row unfolded or folded this frame is already accounted for.
// Clip what lies outside the view with a RectMask2D on the viewport.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

class ScrollRect : public MonoBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    // Null: this object's own rect.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;

    Scrollbar* verticalScrollbar() const { return verticalScrollbar_.get(); }
    // Its value follows the content (1: top); dragging it scrolls the content.
    void SetVerticalScrollbar(Scrollbar* bar);

    // 1 with the content's top at the view's top (also when it fits), 0 with its bottom at the view's bottom.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    // Keeps the content within the view and the scroll bar in step, now.
    void SetLayout();

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RectTransform* view() const;
    // The content's rect in the view's local space.
    Rect ContentInView() const;
    // Moves the content by a distance measured in the view's local space.
    void MoveContent(Vector2 viewDelta);
    void Clamp();
    void UpdateScrollbar();
    void OnScrollbarValue(float value);

    Ref<Scrollbar> verticalScrollbar_;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    bool dragging_ = false;
};

}  // namespace engine
