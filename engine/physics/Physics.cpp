/*
 * Static front for the physics world: queries and transform syncs go to PhysicsWorld::Current(),
 * while the settings live here as globals shared by every world. Changes to gravity or the layer
 * matrix raise a version number, by which a reader can tell that its copy is out of date.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::queriesHitTriggers_ = false;
Vector3 Physics::gravity_ = Vector3(0.0f, -9.81f, 0.0f);
// Row a, bit b is set when layers a and b ignore each other. Writes keep the matrix symmetric, so
// either row answers.
std::uint32_t Physics::ignoreMatrix_[LayerMask::kLayerCount] = {};
unsigned Physics::settingsVersion_ = 0;

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    // Cleared first, so a miss leaves no data from an earlier query.
    hit = RaycastHit{};
    return PhysicsWorld::Current().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                        LayerMask layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    return PhysicsWorld::Current().SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}

CapsuleMoveResult Physics::CapsuleMoveAndSlide(const CapsuleMove& move) {
    return PhysicsWorld::Current().CapsuleMoveAndSlide(move);
}

void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

void Physics::SetGravity(Vector3 g) {
    gravity_ = g;
    ++settingsVersion_;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Out-of-range layers change nothing and leave the version alone; they would otherwise index
    // past the matrix.
    if (layer1 < 0 || layer1 >= LayerMask::kLayerCount || layer2 < 0 || layer2 >= LayerMask::kLayerCount) return;
    const auto a = static_cast<std::size_t>(layer1), b = static_cast<std::size_t>(layer2);
    // Ignoring layers 3 and 5 sets bit 5 in row 3 and bit 3 in row 5.
    if (ignore) {
        ignoreMatrix_[a] |= 1u << layer2;
        ignoreMatrix_[b] |= 1u << layer1;
    } else {
        ignoreMatrix_[a] &= ~(1u << layer2);
        ignoreMatrix_[b] &= ~(1u << layer1);
    }
    ++settingsVersion_;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 >= LayerMask::kLayerCount || layer2 < 0 || layer2 >= LayerMask::kLayerCount) return false;
    return (ignoreMatrix_[static_cast<std::size_t>(layer1)] & (1u << layer2)) != 0;
}

void Physics::ResetSettings() {
    // SetQueriesHitTriggers does not raise the version, since queries read this flag when they
    // run.
    queriesHitTriggers_ = false;
    gravity_ = Vector3(0.0f, -9.81f, 0.0f);
    for (auto& row : ignoreMatrix_) row = 0;
    ++settingsVersion_;
}

}  // namespace engine
