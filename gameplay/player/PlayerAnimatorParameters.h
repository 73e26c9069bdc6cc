#pragma once
// The player's animator parameters and layers, hashed once at compile time so
// that a frame sets them without a lookup by name.
#include "engine/animation/AnimatorHash.h"

namespace Vellmark::PlayerAnim {

// The character's animator.
inline constexpr int kCoverLayer = 2;
inline constexpr int kCoverRight = engine::AnimatorNameHash("CoverRight");
inline constexpr int kCoverLeft = engine::AnimatorNameHash("CoverLeft");
inline constexpr int kEquipBowRightHand = engine::AnimatorNameHash("EquipBowRightHand");
inline constexpr int kEquipBowLeftHand = engine::AnimatorNameHash("EquipBowLeftHand");
inline constexpr int kAimBowRight = engine::AnimatorNameHash("AimBowRight");
inline constexpr int kAimBowLeft = engine::AnimatorNameHash("AimBowLeft");
inline constexpr int kNewArrow = engine::AnimatorNameHash("NewArrow");
inline constexpr int kFireArrow = engine::AnimatorNameHash("FireArrow");
inline constexpr int kCancelAim = engine::AnimatorNameHash("CancelAim");
inline constexpr int kDisarmBow = engine::AnimatorNameHash("DisarmBow");
inline constexpr int kHit = engine::AnimatorNameHash("Hit");
inline constexpr int kLocomotion = engine::AnimatorNameHash("Locomotion");
inline constexpr int kIsMoving = engine::AnimatorNameHash("isMoving");
inline constexpr int kLocomotionInt = engine::AnimatorNameHash("LocomotionInt");

// The bow's own animator.
inline constexpr int kBowNocked = engine::AnimatorNameHash("1");
inline constexpr int kBowReleased = engine::AnimatorNameHash("2");

}  // namespace Vellmark::PlayerAnim
