/*
 * Measures the active children in one pass, then places them in a second, since the spare width
 * must be known before the first child can be positioned.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayoutGroup::SetLayout() {
    RectTransform* self = rectTransform();
    if (self == nullptr) return;
    const Rect area = self->rect();
    int count = 0;
    float widths = 0.0f;
    for (int i = 0; i < self->childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(self->GetChild(i));
        if (child == nullptr || !child->gameObject().activeSelf()) continue;
        widths += child->rect().width;
        ++count;
    }
    if (count == 0) return;
    const Vector2 align = AnchorFractions(childAlignment);
    const float innerWidth = area.width - padding.horizontal();
    const float innerHeight = area.height - padding.vertical();
    const float used = widths + spacing * static_cast<float>(count - 1);
    // Negative when the row overflows. Expansion is then off, and a spare of -40 with align.x 0.5
    // starts the row 20 left of the padding edge.
    const float spare = innerWidth - used;
    const bool expand = childForceExpandWidth && spare > 0.0f;
    // Two children 50 wide with spacing 10 in an inner width of 300 leave 190 spare, so each share
    // is 95.
    const float share = expand ? spare / static_cast<float>(count) : 0.0f;
    // Offset of the row from the left padding edge.
    float x = padding.left + (expand ? 0.0f : spare * align.x);
    for (int n = 0; n < self->childCount(); ++n) {
        const int i = reverseArrangement ? self->childCount() - 1 - n : n;
        auto* child = dynamic_cast<RectTransform*>(self->GetChild(i));
        if (child == nullptr || !child->gameObject().activeSelf()) continue;
        // Read before the anchors change, because a stretched child's size depends on them.
        const Vector2 size = child->rect().size();
        const Vector2 pivot = child->pivot();
        const float left = x + share * align.x;
        const float top = padding.top + (innerHeight - size.y) * (1.0f - align.y);
        child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        child->SetSizeDelta(size);
        // Anchored y points up from the top edge, so the downward offset is negated: top 10,
        // height 20 and pivot 0.5 give -20.
        child->SetAnchoredPosition({left + size.x * pivot.x, -(top + size.y * (1.0f - pivot.y))});
        x += size.x + share + spacing;
    }
}

}  // namespace engine
