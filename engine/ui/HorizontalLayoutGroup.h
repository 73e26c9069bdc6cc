#pragma once
// Lays the active children out left to right with `spacing` between them,
// inside the padding. Without force-expand the row as a whole is placed by
// `childAlignment`; with it each child gets an equal share of the spare width
// and sits in its share by the alignment. Vertically each child is placed in
// the padded height by the alignment. Children are anchored at the top left.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = false;
    bool reverseArrangement = false;

    void SetLayout() override;
};

}  // namespace engine
