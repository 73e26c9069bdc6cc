/*
 * Stateless front for navigation queries: the output is reset, the current world's NavigationWorld
 * is looked up, and the query is forwarded to it. With no such service, or a mask without bit 0,
 * the lookup gives null and the query answers without a mesh.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/core/World.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine {

namespace {

NavigationWorld* Current(int areaMask) {
    if ((areaMask & 1) == 0) return nullptr;
    World* world = World::Current();
    return world != nullptr ? world->FindService<NavigationWorld>() : nullptr;
}

}  // namespace

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    NavigationWorld* nav = Current(areaMask);
    return nav != nullptr && nav->SamplePosition(sourcePosition, maxDistance, hit);
}

bool NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    NavigationWorld* nav = Current(areaMask);
    return nav != nullptr && nav->CalculatePath(sourcePosition, targetPosition, path);
}

bool NavMesh::Raycast(Vector3 sourcePosition, Vector3 targetPosition, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit{};
    NavigationWorld* nav = Current(areaMask);
    // With no mesh to walk on, the ray counts as blocked at its start, so a caller testing for a
    // clear way is told there is none.
    if (nav == nullptr) {
        hit.position = sourcePosition;
        hit.hit = true;
        return true;
    }
    return nav->Raycast(sourcePosition, targetPosition, hit);
}

}  // namespace engine
