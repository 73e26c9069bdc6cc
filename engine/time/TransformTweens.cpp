/*
 * Builds transform tweens for the tween manager. Each public function picks a kind and an end
 * value, and a few shared helpers create the slot, fill it in and return the handle. Nothing is
 * read from or written to the transform here: the start value is taken later, when the tween first
 * advances past its delay.
 */
#include "engine/time/TransformTweens.h"

#include "engine/core/Transform.h"

namespace engine {
namespace {

using Kind = TweenManager::Kind;

// Creates the tween, hands its handle back through out and returns the slot for the caller to fill
// in. Resolve must come after Create has assigned out; the slot is fresh and not ended, so the
// result can be dereferenced unchecked.
TweenManager::Slot& Make(Transform& transform, Kind kind, float duration, Tween& out) {
    TweenManager& m = TweenManager::Current();
    out = m.Create(kind, duration);
    TweenManager::Slot& s = *m.Resolve(out);
    s.transform = Ref<Transform>(transform);
    return s;
}

// Shared by position and scale tweens. The axis mask decides which components of end are ever
// written to the transform.
Tween Move(Transform& transform, Kind kind, Vector3 end, std::uint8_t axes, float duration, bool snapping) {
    Tween t;
    TweenManager::Slot& s = Make(transform, kind, duration, t);
    s.to = Vector4(end);
    s.axisMask = axes;
    s.snapping = snapping;
    return t;
}

// Stores the angles as given. The mode is applied only when the tween starts, because the shorter
// way round depends on the rotation at that time.
Tween Rotate(Transform& transform, Kind kind, Vector3 endEuler, float duration, RotateMode mode) {
    Tween t;
    TweenManager::Slot& s = Make(transform, kind, duration, t);
    s.to = Vector4(endEuler);
    s.rotateMode = mode;
    return t;
}

// Uses toRotation rather than to, since quaternion kinds interpolate between two rotations and not
// along a vector span.
Tween RotateTo(Transform& transform, Kind kind, Quaternion end, float duration) {
    Tween t;
    Make(transform, kind, duration, t).toRotation = end;
    return t;
}

// Bit n stands for component n, which is how the manager tests the mask while writing; 1 + 2 + 4 =
// 7 selects all three.
constexpr std::uint8_t kX = 1, kY = 2, kZ = 4, kAll = 7;

}  // namespace

Tween DOMove(Transform& t, Vector3 end, float d, bool snap) { return Move(t, Kind::Position, end, kAll, d, snap); }
// The zeros only fill the unused components. With end 5 and a transform at (2, 3, 4), linear
// progress 0.5 writes x = 3.5 and leaves y = 3 and z = 4, because the mask is 1.
Tween DOMoveX(Transform& t, float end, float d, bool snap) { return Move(t, Kind::Position, {end, 0, 0}, kX, d, snap); }
Tween DOMoveY(Transform& t, float end, float d, bool snap) { return Move(t, Kind::Position, {0, end, 0}, kY, d, snap); }
Tween DOMoveZ(Transform& t, float end, float d, bool snap) { return Move(t, Kind::Position, {0, 0, end}, kZ, d, snap); }
Tween DOLocalMove(Transform& t, Vector3 end, float d, bool snap) {
    return Move(t, Kind::LocalPosition, end, kAll, d, snap);
}
Tween DOLocalMoveX(Transform& t, float end, float d, bool snap) {
    return Move(t, Kind::LocalPosition, {end, 0, 0}, kX, d, snap);
}
Tween DOLocalMoveY(Transform& t, float end, float d, bool snap) {
    return Move(t, Kind::LocalPosition, {0, end, 0}, kY, d, snap);
}
Tween DOLocalMoveZ(Transform& t, float end, float d, bool snap) {
    return Move(t, Kind::LocalPosition, {0, 0, end}, kZ, d, snap);
}

Tween DORotate(Transform& t, Vector3 endEuler, float d, RotateMode mode) {
    return Rotate(t, Kind::EulerRotation, endEuler, d, mode);
}
Tween DOLocalRotate(Transform& t, Vector3 endEuler, float d, RotateMode mode) {
    return Rotate(t, Kind::LocalEulerRotation, endEuler, d, mode);
}
Tween DORotateQuaternion(Transform& t, Quaternion end, float d) { return RotateTo(t, Kind::QuaternionRotation, end, d); }
Tween DOLocalRotateQuaternion(Transform& t, Quaternion end, float d) {
    return RotateTo(t, Kind::LocalQuaternionRotation, end, d);
}

// Stores the point, not an angle. The end angles are worked out from the transform's position when
// the tween starts, so moving the transform during the delay still gives the right facing.
Tween DOLookAt(Transform& t, Vector3 towards, float d, AxisConstraint axis, Vector3 up) {
    Tween tween;
    TweenManager::Slot& s = Make(t, Kind::LookAt, d, tween);
    s.lookPoint = towards;
    s.axisConstraint = axis;
    s.up = up;
    return tween;
}

// Scale goes through the same path as position, with snapping off so that fractional scales
// survive.
Tween DOScale(Transform& t, Vector3 end, float d) { return Move(t, Kind::LocalScale, end, kAll, d, false); }
Tween DOScale(Transform& t, float end, float d) { return Move(t, Kind::LocalScale, {end, end, end}, kAll, d, false); }
Tween DOScaleX(Transform& t, float end, float d) { return Move(t, Kind::LocalScale, {end, 0, 0}, kX, d, false); }
Tween DOScaleY(Transform& t, float end, float d) { return Move(t, Kind::LocalScale, {0, end, 0}, kY, d, false); }
Tween DOScaleZ(Transform& t, float end, float d) { return Move(t, Kind::LocalScale, {0, 0, end}, kZ, d, false); }

}  // namespace engine
