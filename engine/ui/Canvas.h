#pragma once
// The root of a UI tree. A screen-space canvas drives its own rect transform:
// its rect is the screen divided by the scale factor, and on an overlay canvas
// the world position of every element is its screen position in pixels. A
// world-space canvas is placed like any object.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RenderMode.h"

namespace engine {

class Camera;
class RectTransform;

class Canvas : public Behaviour {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // The camera of a screen-space camera or world-space canvas; without one a
    // screen-space camera canvas behaves as an overlay.
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* camera);
    // The camera that pointer events on this canvas are seen through: none for
    // an overlay canvas.
    Camera* eventCamera() const;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // A nested canvas sorts on its own only when it overrides sorting.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d);

    // Screen pixels per canvas unit (from the canvas scaler, else 1).
    float scaleFactor() const { return scaleFactor_; }
    // Both found by one walk up the tree, kept until the tree or any canvas's
    // switch changes (see Transform::hierarchyVersion).
    bool isRootCanvas() const;
    // The outermost enabled canvas above (or this one).
    Canvas* rootCanvas() const;
    // The canvas whose sorting order applies to this one's elements.
    const Canvas& sortingCanvas() const;
    RectTransform* rectTransform() const;

    // Places every canvas and runs the layout groups now, instead of before
    // this frame's rendering.
    static void ForceUpdateCanvases();

    // Places the canvas for this screen size (run by the canvas system each
    // frame and whenever its settings change).
    void UpdatePlacement(Vector2 screenSize);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnEnabledSelfChanged() override;

private:
    void FindRoot() const;

    Ref<Component> worldCamera_;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float planeDistance_ = 100.0f;
    float scaleFactor_ = 1.0f;
    // What FindRoot saw, as of rootVersion_ (0: never looked).
    mutable Canvas* root_ = nullptr;
    mutable bool isRoot_ = true;
    mutable std::uint64_t rootVersion_ = 0;
};

}  // namespace engine
