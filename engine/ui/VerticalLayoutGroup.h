#pragma once
// Stacks the active children (not those destroyed this frame) top to bottom with `spacing` between them, inside
// the padding. The column as a whole is placed in the padded height by
// `childAlignment`; across, each child is placed in the padded width by it.
// With `childControlHeight` each child is first given its preferred height
// (LayoutUtility: a nested group's column, a text's lines), so a child that
// grows pushes the ones below it down in the same pass. Widths are the
// children's own. Children are anchored at the top left.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlHeight = false;

    void SetLayout() override;
    // Padding, the children's heights (preferred ones under childControlHeight) and the spacing.
    float CalculatePreferredHeight() const override;

private:
    float ChildHeight(const RectTransform& child) const;
};

}  // namespace engine
