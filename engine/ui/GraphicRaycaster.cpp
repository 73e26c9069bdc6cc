/*
 * Collects the graphics under a screen point by walking the hierarchy of each canvas that sorts on
 * its own, then sorts the hits top-most first. RaycastAll settles the camera and overlay mode per
 * canvas and hands them to Walk in a Pass, whose depth counter numbers graphics in draw order.
 * Walk leaves canvasIndex unset; RaycastAll fills it in before sorting.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
const Camera* EventCameraOf(const Canvas& canvas) {
    const Canvas* root = canvas.rootCanvas();
    switch (root->renderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root->worldCamera();
        case RenderMode::WorldSpace:
        default:
            return root->worldCamera() != nullptr ? root->worldCamera() : Camera::main();
    }
}

// canvasIndex and depth together are unique per hit, so ties are always resolved and the unstable
// std::sort still gives a repeatable order.
bool Before(const RaycastResult& a, const RaycastResult& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
    return a.depth > b.depth;
}
}  // namespace

void GraphicRaycaster::Walk(Pass& pass, Transform& node, std::vector<RaycastResult>& out) {
    GameObject& go = node.gameObject();
    if (!go.activeInHierarchy()) return;
    // Without this stop, a self-sorting canvas would be hit twice, once here with the outer
    // canvas's sorting order.
    if (pass.nestedSorting && &node != &pass.canvas->transform()) {
        // A nested canvas that sorts on its own is walked as its own root.
        const Canvas* nested = go.GetComponent<Canvas>();
        if (nested != nullptr && nested->enabled() && nested->overrideSorting()) return;
    }
    bool clipped = false;  // by a mask here: nothing below can be hit at this point
    for (int i = 0; i < go.componentCount(); ++i) {
        auto* g = ComponentCast<Graphic>(&go.GetComponentAt(i));
        if (g == nullptr) {
            if (!pass.masks) continue;
            if (const auto* mask = dynamic_cast<const RectMask2D*>(&go.GetComponentAt(i)); mask != nullptr && mask->enabled())
                clipped = clipped || !mask->Contains(pass.screenPoint, pass.camera);
            continue;
        }
        if (!g->enabled() || g->destroyPending()) continue;
        // Numbered before the raycast target test, so graphics that ignore hits still take their
        // place in the draw order.
        const int myDepth = pass.depth++;
        const RectTransform* rt = g->rectTransform();
        if (!g->raycastTarget() || rt == nullptr) continue;
        Vector3 world;
        if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, pass.screenPoint, pass.camera, world)) continue;
        // The rect is in local space, so the world hit is converted back before the containment
        // test.
        const Vector3 local = rt->InverseTransformPoint(world);
        if (!rt->rect().Contains(Vector2(local.x, local.y))) continue;
        if (!CanvasGroup::BlocksRaycastsAt(node)) continue;
        RaycastResult r;
        r.gameObject = &go;
        r.eventCamera = const_cast<Camera*>(pass.camera);
        r.screenPosition = pass.screenPoint;
        r.worldPosition = world;
        r.sortingOrder = pass.canvas->sortingOrder();
        r.depth = myDepth;
        r.overlay = pass.overlay;
        out.push_back(r);
    }
    // Checked after the component loop: a mask clips its children, not graphics on its own object,
    // whatever the component order.
    if (clipped) return;
    for (int i = 0; i < node.childCount(); ++i) Walk(pass, *node.GetChild(i), out);
}

void GraphicRaycaster::RaycastAll(const CanvasSystem& canvases, Vector2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    bool nestedSorting = false;
    // Found up front so that Walk can skip the canvas lookup on each node when no nested canvas
    // sorts on its own.
    canvases.ForEachCanvas([&](Canvas& canvas) { nestedSorting |= canvas.overrideSorting() && !canvas.isRootCanvas(); });
    const bool masks = canvases.hasMasks();
    int canvasIndex = 0;
    canvases.ForEachCanvas([&](Canvas& canvas) {
        if (!canvas.isActiveAndEnabled()) return;
        if (!canvas.isRootCanvas() && !canvas.overrideSorting()) return;  // walked with its root
        const Camera* camera = EventCameraOf(canvas);
        const RenderMode mode = canvas.rootCanvas()->renderMode();
        // A camera-space canvas without a camera is treated as an overlay, while a world-space one
        // is skipped below.
        const bool overlay = mode == RenderMode::ScreenSpaceOverlay || (mode == RenderMode::ScreenSpaceCamera && camera == nullptr);
        if (!overlay && camera == nullptr) return;  // a world canvas with no camera to see it through
        const std::size_t first = out.size();
        Pass pass{&canvas, camera, screenPoint, overlay, nestedSorting, masks, 0};
        Walk(pass, canvas.transform(), out);
        // Only hits added by this walk, from `first` on, get this index; canvases visited later
        // rank higher when sorting orders are equal.
        for (std::size_t i = first; i < out.size(); ++i) out[i].canvasIndex = canvasIndex;
        ++canvasIndex;
    });
    std::sort(out.begin(), out.end(), Before);
}

}  // namespace engine
