#pragma once
// Queries and settings of the physics world of the current engine::World.
//
// Triggers and queries: with QueryTriggerInteraction::UseGlobal a query hits
// trigger colliders only when queriesHitTriggers() is true, and it is FALSE by
// default in this engine. Content also keeps trigger volumes on their own
// layers, out of the game's ray masks.
//
// Rays: the direction may have any length (it is normalised; a zero one hits
// nothing); maxDistance is clamped to kMaxRayDistance. A ray does not report a
// collider it starts inside. Hits come nearest first.
//
// Scene changes made by game code (moved transforms, new colliders) are seen
// by queries from the next frame's first query or fixed step on; call
// SyncTransforms() to make them visible at once.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleMove.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    static constexpr float kMaxRayDistance = 10000.0f;
    static constexpr LayerMask kDefaultRaycastLayers = ~LayerMask::Layer(2);  // all but "Ignore Raycast"

    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kMaxRayDistance,
                        LayerMask layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kMaxRayDistance,
                        LayerMask layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first. `hits` is cleared first.
    static int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                          float maxDistance = kMaxRayDistance, LayerMask layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray; colliders it starts in are not reported.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = kMaxRayDistance, LayerMask layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Moves an upright capsule against non-trigger colliders in the mask.
    static CapsuleMoveResult CapsuleMoveAndSlide(const CapsuleMove& move);

    static void SyncTransforms();

    // --- settings (global: one set for the whole project) ----------
    static bool queriesHitTriggers() { return queriesHitTriggers_; }
    static void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    static Vector3 gravity() { return gravity_; }
    static void SetGravity(Vector3 g);
    // Layer collision matrix: bodies and triggers on these two layers ignore
    // each other. Queries are not affected (they use masks).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Back to the defaults: gravity -9.81 y, triggers not hit, full matrix.
    static void ResetSettings();

    // --- engine ---
    // Bumped whenever gravity or the collision matrix changes.
    static unsigned settingsVersion() { return settingsVersion_; }

private:
    static bool queriesHitTriggers_;
    static Vector3 gravity_;
    static std::uint32_t ignoreMatrix_[LayerMask::kLayerCount];
    static unsigned settingsVersion_;
};

}  // namespace engine
