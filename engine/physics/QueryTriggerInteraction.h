#pragma once
// Whether a query (raycast, sphere cast) reports trigger colliders.
namespace engine {

enum class QueryTriggerInteraction {
    UseGlobal,  // Physics::queriesHitTriggers(): false by default in this engine
    Ignore,
    Collide,
};

}  // namespace engine
