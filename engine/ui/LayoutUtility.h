#pragma once
// The height a rect's content asks for, which layout groups that control their
// children's heights and content size fitters size rects to: an enabled layout
// group's own measure of its children, else an enabled text's lines at the
// rect's current width, else the rect's current height.
namespace engine {

class RectTransform;

class LayoutUtility {
public:
    static float GetPreferredHeight(const RectTransform& rect);
};

}  // namespace engine
