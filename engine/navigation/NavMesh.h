#pragma once
// Queries on the current world's navigation meshes. Every mesh has one area, 0 ("Walkable");
// a mask without bit 0 finds nothing.
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // Nearest mesh point within maxDistance of sourcePosition.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    static bool SamplePosition(Vector3 sourcePosition, float maxDistance, NavMeshHit& hit) {
        return SamplePosition(sourcePosition, hit, maxDistance);
    }
    // Path from the mesh point nearest source toward the one nearest target (partial when the
    // target cannot be reached). False, with no corners, when there is no path at all.
    static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path);
    static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, NavMeshPath& path) {
        return CalculatePath(sourcePosition, targetPosition, AllAreas, path);
    }
    // Walks the mesh from source toward target; true when a mesh border stops it first.
    static bool Raycast(Vector3 sourcePosition, Vector3 targetPosition, NavMeshHit& hit, int areaMask = AllAreas);
};

}  // namespace engine
