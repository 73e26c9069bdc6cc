/*
 * Places screen-space root canvases and finds the canvas that acts as root, sorter or event view
 * for another. The setters and OnEnable place the canvas at once, and the canvas system does so
 * again for the current screen size. Placement takes a scale from the scaler, sizes the rect, then
 * poses it as an overlay or on a camera plane. Root lookups share a cache tied to the hierarchy
 * version, so a change that can alter the root has to report a hierarchy change.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas::Canvas() {
    // A missing RectTransform is logged and construction goes on; UpdatePlacement later returns
    // early for such a canvas.
    if (dynamic_cast<RectTransform*>(&transform()) == nullptr)
        Debug::LogError("Canvas on '" + gameObject().name() + "': the object has no RectTransform; create it with GameObject::Create<RectTransform>");
    // The canvases below may have a new root.
    Transform::NoteHierarchyChanged();
}

// Canvases below may have cached this one as a raw root pointer, so they must look again.
Canvas::~Canvas() { Transform::NoteHierarchyChanged(); }

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    // Switching to world space leaves the rect as last placed, because UpdatePlacement returns
    // early for that mode.
    UpdatePlacement({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

Camera* Canvas::worldCamera() const { return static_cast<Camera*>(worldCamera_.get()); }

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    UpdatePlacement({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

// The root's mode and camera decide, whatever a nested canvas has set itself. A screen-space
// camera root without a camera gives null, as an overlay does.
Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root == nullptr || root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera();
}

void Canvas::SetPlaneDistance(float d) {
    planeDistance_ = d;
    UpdatePlacement({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

RectTransform* Canvas::rectTransform() const { return ComponentCast<RectTransform>(&transform()); }

void Canvas::FindRoot() const {
    const std::uint64_t version = Transform::hierarchyVersion();
    if (rootVersion_ == version) return;
    const Canvas* root = this;
    // The walk goes on to the top instead of stopping at the first match, so the last enabled
    // canvas found is the outermost. This canvas is the starting answer even when it is disabled
    // itself.
    for (Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        const Canvas* c = t->gameObject().GetComponent<Canvas>();
        if (c != nullptr && c->enabled()) root = c;
    }
    root_ = const_cast<Canvas*>(root);
    isRoot_ = root == this;
    rootVersion_ = version;
}

bool Canvas::isRootCanvas() const {
    FindRoot();
    return isRoot_;
}

Canvas* Canvas::rootCanvas() const {
    FindRoot();
    return root_;
}

// Walks up from this canvas to the nearest enabled one that overrides sorting or is a root, and
// falls back to this canvas if there is none.
const Canvas& Canvas::sortingCanvas() const {
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        const Canvas* c = t->gameObject().GetComponent<Canvas>();
        if (c == nullptr || !c->enabled()) continue;
        if (c->overrideSorting_ || c->isRootCanvas()) return *c;
    }
    return *this;
}

void Canvas::UpdatePlacement(Vector2 screen) {
    if (!isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    float scale = scaler != nullptr && scaler->enabled() ? scaler->ComputeScaleFactor(screen) : 1.0f;
    // Written as a negated test so that NaN is caught along with zero and negative scales, before
    // the division below.
    if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
    scaleFactor_ = scale;
    // A 1080 by 1920 screen at scale 2 gives a canvas of 540 by 960 units.
    const Vector2 size = screen / scale;
    if (rt->anchorMin() != Vector2::zero() || rt->anchorMax() != Vector2::zero()) rt->SetAnchors(Vector2::zero(), Vector2::zero());
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);

    const Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
    if (camera == nullptr) {
        // Overlay: canvas units times the scale are screen pixels.
        rt->SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
        rt->SetRotation(Quaternion::identity());
        rt->SetLocalScale({scale, scale, scale});
        return;
    }
    // On a plane in front of the camera that exactly fills its view.
    const Transform& ct = camera->transform();
    const float d = planeDistance_;
    // Height of the camera's view at distance d: a 60 degree field of view at 100 gives about
    // 115.5 world units.
    const float worldHeight = 2.0f * d * std::tan(camera->fieldOfView() * 0.5f * Mathf::Deg2Rad);
    // World units per pixel times pixels per canvas unit. With that view, 1920 pixels and scale 2,
    // s is about 0.12, and 960 canvas units again span 115.5.
    const float s = screen.y > 0.0f ? worldHeight / screen.y * scale : 1.0f;
    rt->SetPosition(ct.position() + ct.forward() * d);
    rt->SetRotation(ct.rotation());
    rt->SetLocalScale({s, s, s});
}

void Canvas::ForceUpdateCanvases() {
    if (World* w = World::Current())
        if (CanvasSystem* s = w->FindService<CanvasSystem>()) s->UpdateLayout();
}

void Canvas::OnEnable() {
    World& world = gameObject().world();
    world.Service<EventSystem>();  // pointer events reach every canvas without extra setup
    world.Service<CanvasSystem>().Register(*this);
    UpdatePlacement({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

// FindRoot skips disabled canvases above, so flipping this switch can change the root of those
// below.
void Canvas::OnEnabledSelfChanged() { Transform::NoteHierarchyChanged(); }

// Looks the system up without creating it, so disabling a canvas does not bring a new system into
// being.
void Canvas::OnDisable() {
    if (CanvasSystem* system = gameObject().world().FindService<CanvasSystem>()) system->Unregister(*this);
}

}  // namespace engine
