#pragma once
// One built navigation mesh (Detour), owned. Made by NavMeshBuilder or read back by
// NavMeshCache; queried through NavMeshQuery. Move-only: a moved-from one holds no mesh and
// may only be destroyed or assigned to.
#include <memory>

#include "engine/math/Vector3.h"

class dtNavMesh;

namespace engine {

class NavMeshData {
public:
    struct Counts {
        int polygons = 0;
        int vertices = 0;
        int detailVertices = 0;
        int detailTriangles = 0;
    };

    NavMeshData(dtNavMesh* mesh, Counts counts, Vector3 boundsMin, Vector3 boundsMax);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;
    NavMeshData(NavMeshData&& other) noexcept;
    NavMeshData& operator=(NavMeshData&& other) noexcept;

    dtNavMesh& mesh() const { return *mesh_; }
    const Counts& counts() const { return counts_; }
    Vector3 boundsMin() const { return boundsMin_; }
    Vector3 boundsMax() const { return boundsMax_; }

private:
    dtNavMesh* mesh_ = nullptr;
    Counts counts_;
    Vector3 boundsMin_;
    Vector3 boundsMax_;
};

}  // namespace engine
