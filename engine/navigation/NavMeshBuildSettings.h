#pragma once
// What a navigation mesh is built for: the agent it must carry and the voxel grid the level is
// sampled on. Distances are in metres unless a field says cells.
namespace engine {

// Detail sampling finer than this many cells is not possible (Recast would switch it off).
inline constexpr float kMinDetailSampleCells = 0.9f;

enum class NavMeshPartition {
    Watershed,  // best regions, slowest; the default
    Monotone,   // fast, long thin polygons
    Layers,     // in between
};

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.75f;       // highest step the agent walks up
    float agentSlope = 45.0f;       // steepest walkable slope, degrees
    float cellSize = 0.1666667f;    // horizontal voxel size
    float cellHeight = 0.2f;        // vertical voxel size
    int minRegionArea = 64;         // cells; smaller islands are dropped
    int mergeRegionArea = 400;      // cells; smaller regions merge into neighbours
    int maxEdgeLength = 60;         // cells; 0 for no limit
    float maxSimplificationError = 1.3f;  // cells, how far a contour may stray from the border
    int maxVertsPerPoly = 6;        // 3..6
    // Metres between height samples of the detail mesh; at least kMinDetailSampleCells
    // cells (cellSize times that), else the build is refused.
    float detailSampleDistance = 1.2f;
    float detailSampleMaxError = 0.2f;    // metres
    NavMeshPartition partition = NavMeshPartition::Watershed;
    // Cells along a side of a tile. 0: the whole level is one tile. Tiles are built in
    // parallel and joined into one mesh; each has a border of its own, so a tiled mesh
    // differs from a one-tile mesh only in the polygons cut at tile edges.
    int tileSize = 0;
};

}  // namespace engine
