#include "engine/navigation/NavMeshData.h"

#include <DetourNavMesh.h>

namespace engine {

NavMeshData::NavMeshData(dtNavMesh* mesh, Counts counts, Vector3 boundsMin, Vector3 boundsMax)
    : mesh_(mesh), counts_(counts), boundsMin_(boundsMin), boundsMax_(boundsMax) {}

NavMeshData::~NavMeshData() { dtFreeNavMesh(mesh_); }

}  // namespace engine
