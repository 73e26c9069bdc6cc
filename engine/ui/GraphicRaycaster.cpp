#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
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

bool Before(const RaycastResult& a, const RaycastResult& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
    return a.depth > b.depth;
}
}  // namespace

void GraphicRaycaster::Walk(const Canvas& canvas, Transform& node, Vector2 screenPoint, int& depth,
                            std::vector<RaycastResult>& out) {
    GameObject& go = node.gameObject();
    if (!go.activeInHierarchy()) return;
    if (&node != &canvas.transform()) {
        // A nested canvas that sorts on its own is walked as its own root.
        const Canvas* nested = go.GetComponent<Canvas>();
        if (nested != nullptr && nested->enabled() && nested->overrideSorting()) return;
    }
    for (int i = 0; i < go.componentCount(); ++i) {
        auto* g = dynamic_cast<Graphic*>(&go.GetComponentAt(i));
        if (g == nullptr || !g->enabled() || g->destroyPending()) continue;
        const int myDepth = depth++;
        const RectTransform* rt = g->rectTransform();
        if (!g->raycastTarget() || rt == nullptr) continue;
        const Camera* camera = EventCameraOf(canvas);
        const bool overlay = canvas.rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay ||
                             (canvas.rootCanvas()->renderMode() == RenderMode::ScreenSpaceCamera && camera == nullptr);
        if (!overlay && camera == nullptr) continue;
        Vector3 world;
        if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, screenPoint, camera, world)) continue;
        const Vector3 local = rt->InverseTransformPoint(world);
        if (!rt->rect().Contains(Vector2(local.x, local.y))) continue;
        if (!CanvasGroup::BlocksRaycastsAt(node)) continue;
        RaycastResult r;
        r.gameObject = &go;
        r.eventCamera = const_cast<Camera*>(camera);
        r.screenPosition = screenPoint;
        r.worldPosition = world;
        r.sortingOrder = canvas.sortingOrder();
        r.depth = myDepth;
        r.overlay = overlay;
        out.push_back(r);
    }
    for (int i = 0; i < node.childCount(); ++i) Walk(canvas, *node.GetChild(i), screenPoint, depth, out);
}

void GraphicRaycaster::RaycastAll(const CanvasSystem& canvases, Vector2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    int canvasIndex = 0;
    canvases.ForEachCanvas([&](Canvas& canvas) {
        if (!canvas.isActiveAndEnabled()) return;
        if (!canvas.isRootCanvas() && !canvas.overrideSorting()) return;  // walked with its root
        const std::size_t first = out.size();
        int depth = 0;
        Walk(canvas, canvas.transform(), screenPoint, depth, out);
        for (std::size_t i = first; i < out.size(); ++i) out[i].canvasIndex = canvasIndex;
        ++canvasIndex;
    });
    std::sort(out.begin(), out.end(), Before);
}

}  // namespace engine
