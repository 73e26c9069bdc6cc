#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/navigation/NavMeshQuery.h"
#include "engine/platform/Log.h"

namespace engine {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Recast reads vertices as packed floats");

namespace {

// Recast reports its own failures through the context; they go to our log.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        std::string line = "NavMeshBuilder: ";
        line.append(msg, static_cast<std::size_t>(len));
        Debug::LogError(line);
    }
};

template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Deleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Deleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Deleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Deleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Deleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

std::unique_ptr<NavMeshData> Fail(std::string_view stage) {
    Debug::LogError("NavMeshBuilder: build failed at " + std::string(stage));
    return nullptr;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The first setting out of range, or null. Recast is never handed a setting it mishandles:
// at a detail sample distance of 0 (or one it rounds to 0, below 0.9 cells) it switches
// detail sampling off and then reads past a buffer of its own.
const char* SettingsProblem(const NavMeshBuildSettings& s) {
    if (!(s.cellSize > 0.0f)) return "cellSize must be greater than 0";
    if (!(s.cellHeight > 0.0f)) return "cellHeight must be greater than 0";
    if (!(s.agentHeight > 0.0f)) return "agentHeight must be greater than 0";
    if (!(s.agentRadius >= 0.0f)) return "agentRadius must not be negative";
    if (!(s.agentClimb >= 0.0f)) return "agentClimb must not be negative";
    if (!(s.agentSlope >= 0.0f && s.agentSlope < 90.0f)) return "agentSlope must be 0 to 90 degrees";
    if (s.minRegionArea < 0 || s.mergeRegionArea < 0 || s.maxEdgeLength < 0) return "cell counts must not be negative";
    if (!(s.maxSimplificationError >= 0.0f)) return "maxSimplificationError must not be negative";
    if (!(s.detailSampleDistance >= kMinDetailSampleCells * s.cellSize))
        return "detailSampleDistance must be at least 0.9 cells (raise it or use smaller cells)";
    if (!(s.detailSampleMaxError >= 0.0f)) return "detailSampleMaxError must not be negative";
    return nullptr;
}

}  // namespace

std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = static_cast<int>(geometry.indices.size() / 3);
    if (triangleCount == 0 || geometry.indices.size() % 3 != 0) return Fail("input: no triangles");
    for (int i : geometry.indices)
        if (i < 0 || i >= vertexCount) return Fail("input: triangle index out of range");
    for (const Vector3& v : geometry.vertices)
        if (!Finite(v)) return Fail("input: vertex not finite");
    if (const char* problem = SettingsProblem(s)) return Fail(std::string("settings: ") + problem);

    const float* verts = &geometry.vertices[0].x;
    const int* tris = geometry.indices.data();

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = s.maxEdgeLength;
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = s.minRegionArea;
    cfg.mergeRegionArea = s.mergeRegionArea;
    cfg.maxVertsPerPoly = s.maxVertsPerPoly < 3 ? 3 : (s.maxVertsPerPoly > DT_VERTS_PER_POLYGON ? DT_VERTS_PER_POLYGON : s.maxVertsPerPoly);
    cfg.detailSampleDist = s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;
    rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return Fail("input: geometry has no horizontal extent");
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridColumns)
        return Fail("input: a grid of " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                    " cells is too large (use larger cells or less geometry)");

    BuildContext ctx;

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("heightfield");
    {
        std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertexCount, tris, triangleCount, areas.data());
        if (!rcRasterizeTriangles(&ctx, verts, vertexCount, tris, areas.data(), triangleCount, *solid, cfg.walkableClimb))
            return Fail("rasterize");
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail("compact heightfield");
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("erode");

    switch (s.partition) {
        case NavMeshPartition::Watershed:
            if (!rcBuildDistanceField(&ctx, *chf)) return Fail("distance field");
            if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("regions");
            break;
        case NavMeshPartition::Monotone:
            if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("regions");
            break;
        case NavMeshPartition::Layers:
            if (!rcBuildLayerRegions(&ctx, *chf, 0, cfg.minRegionArea)) return Fail("regions");
            break;
    }

    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Fail("contours");
    if (contours->nconts == 0) return Fail("contours: nothing walkable");

    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return Fail("polygon mesh");
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Fail("detail mesh");
    chf.reset();
    contours.reset();
    if (pmesh->npolys == 0) return Fail("polygon mesh: nothing walkable");
    if (pmesh->nverts >= 0xffff) return Fail("polygon mesh: too many vertices for one tile");

    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
        pmesh->flags[i] = NavMeshQuery::kWalkableFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("detour tile data");
    dtNavMesh* mesh = dtAllocNavMesh();
    if (mesh == nullptr) {
        dtFree(data);
        return Fail("detour mesh");
    }
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        return Fail("detour mesh init");
    }

    NavMeshData::Counts counts;
    counts.polygons = pmesh->npolys;
    counts.vertices = pmesh->nverts;
    counts.detailVertices = dmesh->nverts;
    counts.detailTriangles = dmesh->ntris;
    return std::make_unique<NavMeshData>(mesh, counts, Vector3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]),
                                         Vector3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]));
}

}  // namespace engine
