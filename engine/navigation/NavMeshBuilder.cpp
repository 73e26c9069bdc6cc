#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/navigation/NavMeshQuery.h"
#include "engine/navigation/ScratchMemory.h"
#include "engine/platform/Log.h"
#include "engine/platform/TaskExecutor.h"

namespace engine {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Recast reads vertices as packed floats");

namespace {

// Recast reports its own failures through the context. They are kept and logged by the
// building thread once the build is over, in tile order, so that tiles built on workers
// log the same lines in the same order as a build on one thread.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) {}
    std::vector<std::string> errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        errors.emplace_back("NavMeshBuilder: " + std::string(msg, static_cast<std::size_t>(len)));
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
struct DetourFree {
    void operator()(unsigned char* p) const { dtFree(p); }
};
using TileBytes = std::unique_ptr<unsigned char, DetourFree>;
using DetourMesh = std::unique_ptr<dtNavMesh, Deleter<dtNavMesh, dtFreeNavMesh>>;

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
    if (s.tileSize < 0 || s.tileSize > NavMeshBuilder::kMaxTileSize) return "tileSize must be 0 (one tile) to 1024 cells";
    if (s.tileSize > 0 && s.tileSize < NavMeshBuilder::kMinTileSize) return "tileSize must be at least 16 cells";
    return nullptr;
}

// The triangles, marked walkable or not once for every tile.
struct Input {
    const float* verts = nullptr;
    int vertexCount = 0;
    const int* tris = nullptr;
    std::vector<unsigned char> areas;
    std::vector<float> xzBounds;  // min x, min z, max x, max z per triangle
    int triangleCount = 0;
};

// What one run of the pipeline gives: one Detour tile's data, or nothing walkable, or the
// stage it failed at.
struct TileResult {
    TileBytes data;
    int size = 0;
    NavMeshData::Counts counts;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    const char* failedAt = nullptr;
    bool empty = false;
    std::vector<std::string> errors;
};

// Voxelises the triangles of `in` within cfg's grid and builds one tile's data at (tileX, tileY).
void BuildTile(const Input& in, const rcConfig& cfg, const NavMeshBuildSettings& s, int tileX, int tileY,
               TileResult& out) {
    BuildContext ctx;
    auto fail = [&](const char* stage) {
        out.failedAt = stage;
        out.errors = std::move(ctx.errors);
    };
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("heightfield");
    {
        // Only the triangles that reach the grid: Recast clips the rest away anyway.
        std::vector<int> tris;
        std::vector<unsigned char> areas;
        tris.reserve(static_cast<std::size_t>(in.triangleCount) * 3);
        areas.reserve(static_cast<std::size_t>(in.triangleCount));
        for (int i = 0; i < in.triangleCount; ++i) {
            const float* b = &in.xzBounds[static_cast<std::size_t>(i) * 4];
            if (b[2] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[1] > cfg.bmax[2]) continue;
            tris.insert(tris.end(), in.tris + 3 * i, in.tris + 3 * i + 3);
            areas.push_back(in.areas[static_cast<std::size_t>(i)]);
        }
        const int count = static_cast<int>(areas.size());
        if (count > 0 &&
            !rcRasterizeTriangles(&ctx, in.verts, in.vertexCount, tris.data(), areas.data(), count, *solid, cfg.walkableClimb))
            return fail("rasterize");
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compact heightfield");
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erode");

    switch (s.partition) {
        case NavMeshPartition::Watershed:
            if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
            if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
            break;
        case NavMeshPartition::Monotone:
            if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
                return fail("regions");
            break;
        case NavMeshPartition::Layers:
            if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) return fail("regions");
            break;
    }

    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("contours");
    if (contours->nconts == 0) {
        out.empty = true;
        return;
    }
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return fail("polygon mesh");
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("detail mesh");
    chf.reset();
    contours.reset();
    if (pmesh->npolys == 0) {
        out.empty = true;
        return;
    }
    if (pmesh->nverts >= 0xffff) return fail("polygon mesh: too many vertices for one tile");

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
    params.tileX = tileX;
    params.tileY = tileY;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &out.size)) return fail("detour tile data");
    out.data.reset(data);
    out.counts.polygons = pmesh->npolys;
    out.counts.vertices = pmesh->nverts;
    out.counts.detailVertices = dmesh->nverts;
    out.counts.detailTriangles = dmesh->ntris;
    rcVcopy(out.bmin, pmesh->bmin);
    rcVcopy(out.bmax, pmesh->bmax);
}

rcConfig BaseConfig(const NavMeshBuildSettings& s) {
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
    cfg.maxVertsPerPoly = std::clamp(s.maxVertsPerPoly, 3, DT_VERTS_PER_POLYGON);
    cfg.detailSampleDist = s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;
    return cfg;
}

void LogErrors(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) Debug::LogError(e);
}

// The tiles of a grid, built by the calling thread and by helpers on the task executor,
// each taking the next unbuilt tile. Every tile is built the same whichever thread takes
// it, and the results are kept by tile index, so the mesh never depends on timing. The
// caller builds tiles itself too: with an executor that runs nothing meanwhile (a test's
// manual executor) it simply builds them all.
class TileJobs {
public:
    TileJobs(const Input& in, const NavMeshBuildSettings& s, const rcConfig& base, int tilesX, int tilesY)
        : in_(in), settings_(s), base_(base), tilesX_(tilesX), results_(static_cast<std::size_t>(tilesX * tilesY)) {
        shared_->total = tilesX * tilesY;
    }

    std::vector<TileResult>& Run() {
        const int total = shared_->total;
        const int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        const int helpers = std::min(total - 1, hardware - 1);
        // A helper that starts after the build is over finds no tile left and touches only
        // the shared counters it holds; one that takes a tile is waited for. Helpers, since
        // the mesh is the same whoever builds which tile: the headless game, whose other
        // worker jobs wait for the next frame, builds its tiles on the worker threads too.
        for (int i = 0; i < helpers; ++i)
            Tasks::executor().PostHelper([shared = shared_, jobs = this] { Work(*shared, *jobs); });
        Work(*shared_, *this);
        std::unique_lock lock(shared_->mutex);
        shared_->finished.wait(lock, [&] { return shared_->done == total; });
        return results_;
    }

private:
    struct Shared {
        int total = 0;
        std::atomic<int> next{0};
        std::mutex mutex;
        std::condition_variable finished;
        int done = 0;
    };

    static void Work(Shared& shared, TileJobs& jobs) {
        for (;;) {
            const int i = shared.next.fetch_add(1);
            if (i >= shared.total) return;
            jobs.Build(i);
            std::lock_guard lock(shared.mutex);
            if (++shared.done == shared.total) shared.finished.notify_all();
        }
    }

    void Build(int index) {
        TileResult& out = results_[static_cast<std::size_t>(index)];
        const int x = index % tilesX_, y = index / tilesX_;
        rcConfig cfg = base_;
        const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        cfg.bmin[0] = base_.bmin[0] + static_cast<float>(x) * tileWorld - border;
        cfg.bmin[2] = base_.bmin[2] + static_cast<float>(y) * tileWorld - border;
        cfg.bmax[0] = base_.bmin[0] + static_cast<float>(x + 1) * tileWorld + border;
        cfg.bmax[2] = base_.bmin[2] + static_cast<float>(y + 1) * tileWorld + border;
        try {
            BuildTile(in_, cfg, settings_, x, y, out);
        } catch (const std::bad_alloc&) {
            // Counted as done all the same, so the waiting thread is never left hanging.
            out.failedAt = "memory";
        }
    }

    const Input& in_;
    const NavMeshBuildSettings& settings_;
    const rcConfig& base_;
    int tilesX_;
    std::vector<TileResult> results_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

int BitsFor(int n) {
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    return bits;
}

}  // namespace

std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
    // Recast's working memory waits between tiles and goes back at the end of the build.
    ScratchMemory::InstallForRecast();
    struct ReleaseScratch {
        ~ReleaseScratch() { ScratchMemory::Release(); }
    } releaseScratch;
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = static_cast<int>(geometry.indices.size() / 3);
    if (triangleCount == 0 || geometry.indices.size() % 3 != 0) return Fail("input: no triangles");
    for (int i : geometry.indices)
        if (i < 0 || i >= vertexCount) return Fail("input: triangle index out of range");
    for (const Vector3& v : geometry.vertices)
        if (!Finite(v)) return Fail("input: vertex not finite");
    if (const char* problem = SettingsProblem(s)) return Fail(std::string("settings: ") + problem);

    Input in;
    in.verts = &geometry.vertices[0].x;
    in.vertexCount = vertexCount;
    in.tris = geometry.indices.data();
    in.triangleCount = triangleCount;

    rcConfig cfg = BaseConfig(s);
    rcCalcBounds(in.verts, vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return Fail("input: geometry has no horizontal extent");
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridColumns)
        return Fail("input: a grid of " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                    " cells is too large (use larger cells or less geometry)");

    {
        BuildContext ctx;
        in.areas.assign(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts, vertexCount, in.tris, triangleCount,
                                in.areas.data());
        in.xzBounds.resize(static_cast<std::size_t>(triangleCount) * 4);
        for (int i = 0; i < triangleCount; ++i) {
            float* b = &in.xzBounds[static_cast<std::size_t>(i) * 4];
            b[0] = b[1] = INFINITY;
            b[2] = b[3] = -INFINITY;
            for (int k = 0; k < 3; ++k) {
                const Vector3& v = geometry.vertices[static_cast<std::size_t>(in.tris[3 * i + k])];
                b[0] = std::min(b[0], v.x);
                b[1] = std::min(b[1], v.z);
                b[2] = std::max(b[2], v.x);
                b[3] = std::max(b[3], v.z);
            }
        }
    }

    // One tile over the whole grid, or tiles of tileSize cells with a border each, so that
    // every tile erodes and partitions as if its neighbours were there.
    int tilesX = 1, tilesY = 1;
    if (s.tileSize > 0) {
        cfg.tileSize = s.tileSize;
        cfg.borderSize = cfg.walkableRadius + 3;
        tilesX = (cfg.width + s.tileSize - 1) / s.tileSize;
        tilesY = (cfg.height + s.tileSize - 1) / s.tileSize;
        cfg.width = cfg.height = s.tileSize + 2 * cfg.borderSize;
    }
    const int tileCount = tilesX * tilesY;
    // Detour's 32-bit polygon references: tile bits and polygon bits share 22 bits.
    const int tileBits = BitsFor(tileCount);
    if (tileBits > 14) return Fail("input: too many tiles (use larger tiles)");
    const int polyBits = 22 - tileBits;

    std::vector<TileResult> single;
    std::unique_ptr<TileJobs> jobs;
    std::vector<TileResult>* results = &single;
    if (s.tileSize == 0) {
        single.resize(1);
        BuildTile(in, cfg, s, 0, 0, single[0]);
    } else {
        jobs = std::make_unique<TileJobs>(in, s, cfg, tilesX, tilesY);
        results = &jobs->Run();
    }

    NavMeshData::Counts counts;
    float bmin[3] = {INFINITY, INFINITY, INFINITY}, bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
    int built = 0;
    for (TileResult& r : *results) {
        LogErrors(r.errors);
        if (r.failedAt != nullptr) return Fail(r.failedAt);
        if (r.empty) continue;
        if (r.counts.polygons > (1 << polyBits)) return Fail("polygon mesh: too many polygons for one tile (use smaller tiles)");
        ++built;
        counts.polygons += r.counts.polygons;
        counts.vertices += r.counts.vertices;
        counts.detailVertices += r.counts.detailVertices;
        counts.detailTriangles += r.counts.detailTriangles;
        rcVmin(bmin, r.bmin);
        rcVmax(bmax, r.bmax);
    }
    if (built == 0) return Fail(s.tileSize == 0 ? "contours: nothing walkable" : "polygon mesh: nothing walkable");

    DetourMesh mesh(dtAllocNavMesh());
    if (!mesh) return Fail("detour mesh");
    if (s.tileSize == 0) {
        TileResult& r = single[0];
        if (dtStatusFailed(mesh->init(r.data.get(), r.size, DT_TILE_FREE_DATA))) return Fail("detour mesh init");
        r.data.release();
    } else {
        dtNavMeshParams params{};
        rcVcopy(params.orig, cfg.bmin);
        params.tileWidth = static_cast<float>(s.tileSize) * cfg.cs;
        params.tileHeight = params.tileWidth;
        params.maxTiles = 1 << tileBits;
        params.maxPolys = 1 << polyBits;
        if (dtStatusFailed(mesh->init(&params))) return Fail("detour mesh init");
        // Added in tile order, so links and references are the same on every build.
        for (TileResult& r : *results) {
            if (r.empty) continue;
            if (dtStatusFailed(mesh->addTile(r.data.get(), r.size, DT_TILE_FREE_DATA, 0, nullptr)))
                return Fail("detour add tile");
            r.data.release();
        }
    }
    return std::make_unique<NavMeshData>(mesh.release(), counts, Vector3(bmin[0], bmin[1], bmin[2]),
                                         Vector3(bmax[0], bmax[1], bmax[2]));
}

}  // namespace engine
