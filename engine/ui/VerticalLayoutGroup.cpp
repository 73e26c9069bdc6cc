/*
 * Places a column of active RectTransform children inside a padded rect. SetLayout first uses
 * CalculatePreferredHeight to find the height left over, then walks the children with a running
 * offset from the top. Both passes pick and measure children through ActiveChild and ChildHeight,
 * so the measured column matches the placed one.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Active and staying: one destroyed this frame (a row folded) takes no room already.
RectTransform* ActiveChild(const RectTransform& self, int i) {
    auto* child = dynamic_cast<RectTransform*>(self.GetChild(i));
    if (child == nullptr) return nullptr;
    const GameObject& go = child->gameObject();
    return go.activeSelf() && !go.destroyPending() ? child : nullptr;
}
}  // namespace

float VerticalLayoutGroup::ChildHeight(const RectTransform& child) const {
    return childControlHeight ? LayoutUtility::GetPreferredHeight(child) : child.rect().height;
}

float VerticalLayoutGroup::CalculatePreferredHeight() const {
    const RectTransform* self = rectTransform();
    if (self == nullptr) return 0.0f;
    int count = 0;
    float heights = 0.0f;
    for (int i = 0; i < self->childCount(); ++i)
        if (const RectTransform* child = ActiveChild(*self, i)) {
            heights += ChildHeight(*child);
            ++count;
        }
    // Three children of 20 with spacing 5 and no padding give 60 + 10 = 70. The count test keeps
    // an empty group from subtracting a spacing.
    return padding.vertical() + heights + (count > 1 ? spacing * static_cast<float>(count - 1) : 0.0f);
}

void VerticalLayoutGroup::SetLayout() {
    RectTransform* self = rectTransform();
    if (self == nullptr) return;
    const Rect area = self->rect();
    const Vector2 align = AnchorFractions(childAlignment);
    const float innerWidth = area.width - padding.horizontal();
    // Negative when the column is too tall; with align.y at 0.5 it then overflows equally above
    // and below.
    const float spare = area.height - CalculatePreferredHeight();
    // Offset of the column from the top edge.
    float y = padding.top + spare * (1.0f - align.y);
    for (int i = 0; i < self->childCount(); ++i) {
        RectTransform* child = ActiveChild(*self, i);
        if (child == nullptr) continue;
        const Vector2 size(child->rect().width, ChildHeight(*child));
        const Vector2 pivot = child->pivot();
        const float left = padding.left + (innerWidth - size.x) * align.x;
        child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        child->SetSizeDelta(size);
        // Anchored y is negative downward and refers to the pivot: y 10, height 40 and pivot 0.5
        // give -30.
        child->SetAnchoredPosition({left + size.x * pivot.x, -(y + size.y * (1.0f - pivot.y))});
        y += size.y + spacing;
    }
}

}  // namespace engine
