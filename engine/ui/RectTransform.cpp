/*
 * Derives a rect from anchors, pivot and size delta, and stores its placement as the local
 * position. anchorReference_ is the point in the parent's space from which that position was last
 * placed, and the anchored position is the difference of the two. A change of anchors, pivot or
 * parent therefore goes through ApplyAnchorReference, which brings the point up to date. The
 * children are refreshed after it, because their own reference points are computed from this rect.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentCast.h"

namespace engine {

RectTransform* RectTransform::Of(const GameObject& go) { return ComponentCast<RectTransform>(&go.transform()); }

RectTransform* RectTransform::parentRect() const { return ComponentCast<RectTransform>(parent()); }

Vector2 RectTransform::ComputeAnchorReference() const {
    const RectTransform* p = parentRect();
    if (p == nullptr) return Vector2::zero();
    const Rect pr = p->rect();
    // Between spread anchors the pivot picks the point. With a parent from x = -100, 200 wide,
    // anchors 0.5 and 1 and pivot 0.5, the fraction is 0.75 and the reference x is 50.
    const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return pr.position() + Vector2::Scale(pr.size(), anchor);
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 lp = localPosition();
    return Vector2(lp.x, lp.y) - anchorReference_;
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Vector3 lp = localPosition();
    lp.x = anchorReference_.x + v.x;
    lp.y = anchorReference_.y + v.y;
    SetLocalPosition(lp);
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    SetLocalPosition({anchorReference_.x + v.x, anchorReference_.y + v.y, v.z});
}

// With true the local position shifts as far as the reference does, so the anchored position
// stays. With false the local position stays and the anchored position takes up the difference.
void RectTransform::ApplyAnchorReference(bool keepAnchoredPosition) {
    const Vector2 ref = ComputeAnchorReference();
    if (keepAnchoredPosition) {
        Vector3 lp = localPosition();
        lp.x += ref.x - anchorReference_.x;
        lp.y += ref.y - anchorReference_.y;
        SetLocalPosition(lp);
    }
    anchorReference_ = ref;
}

void RectTransform::RefreshChildren() {
    for (int i = 0; i < childCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) child->RefreshLayout();
}

void RectTransform::RefreshLayout() {
    ApplyAnchorReference(true);
    RefreshChildren();
}

namespace {
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

void RectTransform::SetAnchorMin(Vector2 v) {
    if (Same(v, anchorMin_)) return;
    anchorMin_ = v;
    RefreshLayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (Same(v, anchorMax_)) return;
    anchorMax_ = v;
    RefreshLayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (Same(min, anchorMin_) && Same(max, anchorMax_)) return;
    anchorMin_ = min;
    anchorMax_ = max;
    RefreshLayout();
}

void RectTransform::SetPivot(Vector2 v) {
    if (Same(v, pivot_)) return;
    pivot_ = v;
    RefreshLayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (Same(v, sizeDelta_)) return;
    sizeDelta_ = v;
    RefreshChildren();  // own placement does not depend on the size
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    // Keeps the upper-right corner still. Size 100, pivot 0.5, offsetMin moved from -50 to -30:
    // the position gains 10 and the size drops to 80, so offsetMax is still 10 + 40 = 50.
    const Vector2 ap = anchoredPosition() + Vector2::Scale(offset, Vector2::one() - pivot_);
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(ap);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    // The mirror case: the size grows by the whole offset and the position by the pivot's share of
    // it, which leaves offsetMin in place.
    const Vector2 ap = anchoredPosition() + Vector2::Scale(offset, pivot_);
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(ap);
}

Rect RectTransform::rect() const {
    const RectTransform* p = parentRect();
    const Vector2 parentSize = p != nullptr ? p->rect().size() : Vector2::zero();
    // Parent 200 wide, anchors 0 and 1, delta -20: the size is 180, and pivot 0.5 places it from
    // -90 to 90. Without a rect parent the delta alone is the size.
    const Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-Vector2::Scale(pivot_, size), size);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const RectTransform* p = parentRect();
    const float parentSize = p != nullptr ? p->rect().size()[i] : 0.0f;
    Vector2 sd = sizeDelta_;
    // Solves the size formula of rect() for the delta: size 150 in a parent of 200 with anchors 0
    // and 0.5 needs a delta of 50.
    sd[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    Vector2 ap = anchoredPosition();
    // With both anchors on the same edge the parent adds nothing to the size, so the size delta
    // below is the full size.
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    ApplyAnchorReference(true);
    Vector2 sd = sizeDelta_;
    sd[axis] = size;
    SetSizeDelta(sd);
    ap = anchoredPosition();
    // Measured from the edge to the pivot, and negative at the top and right because inward is
    // down or left there: inset 10, size 40, pivot 0.5 gives -30.
    ap[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    SetAnchoredPosition(ap);
    // Needed even after SetSizeDelta, which returns early on an equal delta although the new
    // anchors may have changed the rect's size.
    RefreshChildren();
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
    const Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0.0f};
    corners[1] = {r.xMin(), r.yMax(), 0.0f};
    corners[2] = {r.xMax(), r.yMax(), 0.0f};
    corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    GetLocalCorners(corners);
    const Matrix4x4 m = localToWorldMatrix();
    for (Vector3& c : corners) c = m.MultiplyPoint3x4(c);
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
    // Kept in world: the anchored position follows the new parent. Kept in
    // local terms (instantiation under a parent): the anchored placement stays.
    ApplyAnchorReference(!worldPositionStays);
    RefreshChildren();
}

}  // namespace engine
