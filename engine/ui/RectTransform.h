#pragma once
// A Transform that places itself in its parent's rectangle: anchors (fractions
// of the parent rect), a pivot, an anchored position and a size delta. The
// local position is kept in step with these, so world positions, tweens of the
// local position and hit tests all see the same layout. On a screen-overlay
// canvas the world position of an element is its position in screen pixels.
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;

    // The object's transform as a rect transform; null when it has a plain one.
    static RectTransform* Of(const GameObject& go);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    // Position of the pivot relative to the anchor reference point.
    Vector2 anchoredPosition() const;
    Vector3 anchoredPosition3D() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Keeps the anchored position: the rect moves around its pivot point.
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPosition3D(Vector3 v);

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 offsetMax() const { return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_); }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in this transform's local space (origin at the pivot).
    Rect rect() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Corners bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;

    // The parent as a rect transform, or null.
    RectTransform* parentRect() const;

    // Recomputes the placement after the parent's rect changed, keeping the
    // anchored position; then the children's.
    void RefreshLayout();

protected:
    void OnParentChanged(bool worldPositionStays) override;

private:
    Vector2 ComputeAnchorReference() const;
    void ApplyAnchorReference(bool keepAnchoredPosition);
    void RefreshChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // The anchor reference point the local position was last placed from.
    Vector2 anchorReference_;
};

}  // namespace engine
