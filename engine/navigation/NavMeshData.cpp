/*
 * Owns one Detour mesh and frees it once: a move hands the pointer over and leaves null behind,
 * which dtFreeNavMesh accepts.
 */
#include "engine/navigation/NavMeshData.h"

#include <DetourNavMesh.h>

#include <utility>

namespace engine {

NavMeshData::NavMeshData(dtNavMesh* mesh, Counts counts, Vector3 boundsMin, Vector3 boundsMax)
    : mesh_(mesh), counts_(counts), boundsMin_(boundsMin), boundsMax_(boundsMax) {}

NavMeshData::~NavMeshData() { dtFreeNavMesh(mesh_); }

NavMeshData::NavMeshData(NavMeshData&& other) noexcept
    : mesh_(std::exchange(other.mesh_, nullptr)),
      counts_(other.counts_),
      boundsMin_(other.boundsMin_),
      boundsMax_(other.boundsMax_) {}

NavMeshData& NavMeshData::operator=(NavMeshData&& other) noexcept {
    // Without this check, self-assignment would free the mesh and then put the dangling pointer
    // back.
    if (this != &other) {
        dtFreeNavMesh(mesh_);
        mesh_ = std::exchange(other.mesh_, nullptr);
        counts_ = other.counts_;
        boundsMin_ = other.boundsMin_;
        boundsMax_ = other.boundsMax_;
    }
    return *this;
}

}  // namespace engine
