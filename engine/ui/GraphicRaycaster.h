#pragma once
// Finds the graphics under a screen point on every enabled canvas: active and
// enabled, raycast targets, not under a canvas group that lets hits through,
// not clipped away there by a RectMask2D above them, containing the point. Sorted top-most first: overlay canvases above camera
// and world canvases; then by the sorting order of the canvas; then by draw
// order (later in the hierarchy is on top).
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Camera;
class Canvas;
class CanvasSystem;
class Graphic;
class Transform;

class GraphicRaycaster {
public:
    // `out` is cleared and refilled (its storage reused).
    static void RaycastAll(const CanvasSystem& canvases, Vector2 screenPoint, std::vector<RaycastResult>& out);

private:
    struct Pass {
        const Canvas* canvas;
        const Camera* camera;  // null: screen pixels straight onto the rects
        Vector2 screenPoint;
        bool overlay;
        bool nestedSorting;  // some canvas below a root sorts on its own
        bool masks;          // some mask is enabled
        int depth;
    };
    static void Walk(Pass& pass, Transform& node, std::vector<RaycastResult>& out);
};

}  // namespace engine
