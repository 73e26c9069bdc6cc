#pragma once
// Builds a navigation mesh from a triangle soup in world space (Recast voxelisation, regions,
// contours, polygons, height detail; then one Detour tile, or a grid of tiles when the
// settings ask for tiles). Triangles are wound so that cross(b - a, c - a) points out of the
// solid: up on a floor.
//
// Tiles are built by the calling thread and by helpers it posts to the task executor, each
// taking the next tile; results are kept and joined in tile order, so the same input gives
// the same mesh (byte for byte) whatever the threads' timing, and an executor that runs
// nothing meanwhile only means the caller builds every tile. Recast's own errors are logged
// by the calling thread once the build is over.
#include <memory>
#include <span>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

struct NavMeshGeometry {
    std::span<const Vector3> vertices;
    std::span<const int> indices;  // three per triangle
};

class NavMeshBuilder {
public:
    // Cells of the voxel grid (across times along); larger grids are refused before any is
    // allocated. Callers that read outside input keep a budget well below this.
    static constexpr long long kMaxGridColumns = 4096LL * 4096LL;
    static constexpr int kMinTileSize = 16;
    static constexpr int kMaxTileSize = 1024;

    // Null (with a logged error naming the stage) when the geometry is empty or invalid, a
    // setting is out of range, the grid is too large, the level gives nothing walkable, or the
    // result does not fit one tile.
    static std::unique_ptr<NavMeshData> Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
};

}  // namespace engine
