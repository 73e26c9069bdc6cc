#pragma once
// Tweens of a transform's position, rotation and scale. Each tween's target is the
// transform: it ends when the transform goes and Tweens::Kill(transform) ends it.
// Snapping rounds every written coordinate to a whole number.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenManager.h"

namespace engine {

class Transform;

Tween DOMove(Transform& transform, Vector3 end, float duration, bool snapping = false);
// One axis of the world position; the other two are left as they are each frame.
Tween DOMoveX(Transform& transform, float end, float duration, bool snapping = false);
Tween DOMoveY(Transform& transform, float end, float duration, bool snapping = false);
Tween DOMoveZ(Transform& transform, float end, float duration, bool snapping = false);
Tween DOLocalMove(Transform& transform, Vector3 end, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform& transform, float end, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform& transform, float end, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform& transform, float end, float duration, bool snapping = false);

// To world Euler angles (degrees); Fast turns the shorter way round on each axis.
Tween DORotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
// Spherical interpolation to a world (local) rotation.
Tween DORotateQuaternion(Transform& transform, Quaternion end, float duration);
Tween DOLocalRotateQuaternion(Transform& transform, Quaternion end, float duration);
// Turns to face a world point, the facing fixed when the tween starts. With an axis
// constraint only that Euler angle changes. Facing its own position keeps the current turn.
Tween DOLookAt(Transform& transform, Vector3 towards, float duration, AxisConstraint axis = AxisConstraint::None,
               Vector3 up = Vector3::up());

// Local scale.
Tween DOScale(Transform& transform, Vector3 end, float duration);
Tween DOScale(Transform& transform, float end, float duration);
Tween DOScaleX(Transform& transform, float end, float duration);
Tween DOScaleY(Transform& transform, float end, float duration);
Tween DOScaleZ(Transform& transform, float end, float duration);

}  // namespace engine
