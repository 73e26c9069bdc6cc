// Tiled builds (tiles on worker threads, joined into one mesh) and the mesh cache: the same
// answers as one tile, the same bytes whatever the threads do, and a cache that is only
// ever used when it holds exactly the mesh of the input.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <DetourNavMesh.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/MethodId.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshQuery.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadExecutor.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/ManualExecutor.h"
#include "engine/platform/Result.h"
#include "engine/platform/TaskExecutor.h"
#include "engine/platform/ThreadPool.h"
#include "engine/storage/Files.h"
#include "fuzz/NavMeshCacheInput.h"
#include "NavTestLevel.h"

using namespace engine;

namespace {

const Vector3 kSearch{2.0f, 4.0f, 2.0f};
const Vector3 kWest{-5.0f, 0.0f, 0.0f}, kEast{5.0f, 0.0f, 0.0f};

NavMeshBuildSettings Tiled(NavMeshPartition partition = NavMeshPartition::Watershed) {
    NavMeshBuildSettings s = navtest::Settings();
    s.tileSize = 16;  // the 20 m test level in 0.2 m cells: 7 x 7 tiles
    s.partition = partition;
    return s;
}

std::unique_ptr<NavMeshData> BuildLevel(const NavMeshBuildSettings& s) {
    TriangleSoup soup;
    navtest::AddLevel(soup);
    return NavMeshBuilder::Build(soup.geometry(), s);
}

float PathLength(NavMeshQuery& q, Vector3 from, Vector3 to, NavMeshPathStatus& status) {
    NavMeshPath path;
    status = q.CalculatePath(from, to, kSearch, path);
    return path.Length();
}

TEST(NavMeshTiles, ATiledMeshAnswersAsOneTileDoes) {
    const auto one = BuildLevel(navtest::Settings());
    ASSERT_NE(one, nullptr);
    NavMeshQuery oneQuery(*one);
    NavMeshPathStatus status;
    const float aroundTheWall = PathLength(oneQuery, kWest, kEast, status);
    ASSERT_EQ(status, NavMeshPathStatus::PathComplete);

    for (NavMeshPartition partition : {NavMeshPartition::Watershed, NavMeshPartition::Monotone, NavMeshPartition::Layers}) {
        SCOPED_TRACE(static_cast<int>(partition));
        const auto tiled = BuildLevel(Tiled(partition));
        ASSERT_NE(tiled, nullptr);
        NavMeshQuery q(*tiled);
        // Around the wall, as long as on one tile give or take the cut corners.
        EXPECT_NEAR(PathLength(q, kWest, kEast, status), aroundTheWall, 0.05f * aroundTheWall);
        EXPECT_EQ(status, NavMeshPathStatus::PathComplete);
        // Across tile edges in the open, a straight line.
        EXPECT_NEAR(PathLength(q, {-5.0f, 0.0f, 8.0f}, {5.0f, 0.0f, 8.5f}, status), 10.0f, 0.2f);
        // The tower's top is still an island.
        PathLength(q, kWest, navtest::kTowerCenter + Vector3(0.0f, 1.0f, 0.0f), status);
        EXPECT_EQ(status, NavMeshPathStatus::PathPartial);
        // Nothing under the wall, the floor everywhere else.
        NavMeshHit hit;
        EXPECT_FALSE(q.SamplePosition({0.0f, 0.0f, 0.0f}, 0.3f, hit));
        EXPECT_TRUE(q.SamplePosition({-8.0f, 0.0f, -8.0f}, 0.3f, hit));
        EXPECT_GT(tiled->counts().polygons, one->counts().polygons);
    }
}

TEST(NavMeshTiles, TheSameInputGivesTheSameBytesWhateverTheThreadsDo) {
    std::string alone;
    {
        ManualExecutor idle;  // runs nothing: the calling thread builds every tile
        ScopedTaskExecutor use(idle);
        const auto mesh = BuildLevel(Tiled());
        ASSERT_NE(mesh, nullptr);
        alone = NavMeshCache::TileBytes(*mesh);
        EXPECT_GT(idle.pendingCount(), 0u) << "helpers were offered the tiles";
        idle.RunAll();  // late helpers find nothing left to do
    }
    ThreadPool pool(4);
    ScopedTaskExecutor use(pool);
    for (int run = 0; run < 8; ++run) {
        const auto mesh = BuildLevel(Tiled());
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(NavMeshCache::TileBytes(*mesh), alone) << "run " << run;
    }
}

// The headless game runs worker jobs at the next frame (so replays repeat exactly); the
// tiles of a build are still built on the worker threads, and nothing is left for the
// next frame: the build's result is the same whoever builds which tile.
TEST(NavMeshTiles, TheHeadlessGamesExecutorStillBuildsTilesOnTheWorkerThreads) {
    std::string alone;
    {
        ManualExecutor idle;
        ScopedTaskExecutor use(idle);
        alone = NavMeshCache::TileBytes(*BuildLevel(Tiled()));
        idle.RunAll();
    }
    MainThreadExecutor headless;
    ScopedTaskExecutor use(headless);
    const std::size_t waiting = MainThreadQueue::pendingCount();
    const auto mesh = BuildLevel(Tiled());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(MainThreadQueue::pendingCount(), waiting) << "helpers left for the next frame";
    EXPECT_TRUE(NavMeshCache::TileBytes(*mesh) == alone);
}

TEST(NavMeshTiles, AMovedMeshStillAnswers) {
    auto built = BuildLevel(navtest::Settings());
    ASSERT_NE(built, nullptr);
    NavMeshData moved(std::move(*built));
    built.reset();  // the moved-from shell owns nothing
    NavMeshData assigned = std::move(moved);
    NavMeshQuery q(assigned);
    NavMeshPathStatus status;
    PathLength(q, kWest, kEast, status);
    EXPECT_EQ(status, NavMeshPathStatus::PathComplete);
}

class NavMeshCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("vellmark-navcache-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        navtest::AddLevel(soup);
        fresh = NavMeshCache::TileBytes(*NavMeshBuilder::Build(soup.geometry(), settings));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Loads or builds through the cache; returns the mesh's bytes.
    std::string Through(const NavMeshCache& cache) {
        const auto mesh = cache.LoadOrBuild(soup.geometry(), settings);
        EXPECT_NE(mesh, nullptr);
        return mesh != nullptr ? NavMeshCache::TileBytes(*mesh) : std::string();
    }
    std::string Read(const std::string& path) { return Files::ReadAllText(path, NavMeshCache::kMaxFileBytes).value(); }
    void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::filesystem::path folder;
    TriangleSoup soup;
    NavMeshBuildSettings settings = Tiled();
    std::string fresh;
};

TEST_F(NavMeshCacheTest, AKeptMeshComesBackAsBuilt) {
    const NavMeshCache cache(folder.string());
    const std::string path = cache.PathFor(soup.geometry(), settings);
    EXPECT_EQ(cache.Load(soup.geometry(), settings), nullptr) << "nothing kept yet";
    EXPECT_EQ(Through(cache), fresh);
    ASSERT_TRUE(Files::Exists(path));
    LogCapture log;
    const auto loaded = cache.Load(soup.geometry(), settings);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(NavMeshCache::TileBytes(*loaded), fresh);
    EXPECT_EQ(log.entries().size(), 0u);
    NavMeshQuery q(*loaded);
    NavMeshPathStatus status;
    PathLength(q, kWest, kEast, status);
    EXPECT_EQ(status, NavMeshPathStatus::PathComplete);
    // One tile is kept the same way.
    NavMeshBuildSettings one = navtest::Settings();
    const auto built = cache.LoadOrBuild(soup.geometry(), one);
    const auto back = cache.Load(soup.geometry(), one);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(NavMeshCache::TileBytes(*back), NavMeshCache::TileBytes(*built));
    EXPECT_NE(cache.PathFor(soup.geometry(), one), path) << "other settings, another file";
}

// Every way a kept file can be wrong: it is not used, a warning names it, the mesh is built
// again (the same as from nothing) and written over the bad file.
TEST_F(NavMeshCacheTest, AStaleOrDamagedFileIsRebuiltNeverUsed) {
    const NavMeshCache cache(folder.string());
    const std::string path = cache.PathFor(soup.geometry(), settings);
    // A kept mesh of other settings, and a mesh whose tile header lies (with a checksum made
    // to fit, as a faulty writer would leave it).
    NavMeshBuildSettings other = settings;
    other.agentRadius = 0.3f;
    Through(cache);
    const std::string good = Read(path);
    cache.LoadOrBuild(soup.geometry(), other);
    const std::string otherFile = Read(cache.PathFor(soup.geometry(), other));
    // The first tile's polygon count, far past its data, under a checksum that fits.
    std::string liar = good.substr(0, good.size() - sizeof(std::uint64_t));
    std::uint64_t keySize = 0;
    std::memcpy(&keySize, liar.data() + 8, sizeof keySize);
    const std::size_t firstTile = 16 + keySize + 16 + 24 + 20 + 12 + 4;
    const std::int32_t polygons = 50000;
    std::memcpy(liar.data() + firstTile + 24, &polygons, sizeof polygons);
    const auto seal = [](std::string& body) {
        const std::uint64_t sum = MethodId::Hash(body);
        body.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    };
    seal(liar);
    // A polygon of the first tile whose height detail has no triangle: Detour's nearest-point
    // search would read through a pointer it never set.
    std::string hollow = good.substr(0, good.size() - sizeof(std::uint64_t));
    dtMeshHeader header;
    std::memcpy(&header, hollow.data() + firstTile, sizeof header);
    const std::size_t firstDetail = firstTile + (sizeof(dtMeshHeader) + 3) / 4 * 4 +
                                    static_cast<std::size_t>(header.vertCount) * 3 * sizeof(float) +
                                    static_cast<std::size_t>(header.polyCount) * sizeof(dtPoly) +
                                    static_cast<std::size_t>(header.maxLinkCount) * sizeof(dtLink);
    hollow[firstDetail + offsetof(dtPolyDetail, triCount)] = 0;
    seal(hollow);

    struct Case {
        const char* what;
        std::string bytes;
        const char* warning;
    };
    std::string flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5a);
    const Case cases[] = {
        {"another input's mesh", otherFile, "other geometry or settings"},
        {"a flipped byte", flipped, "damaged (checksum)"},
        {"cut short", good.substr(0, good.size() / 3), "damaged"},
        {"empty", std::string(), "damaged"},
        {"not ours", std::string(4096, 'x'), "damaged"},
        {"a tile whose counts do not fit its data", liar, "damaged (tile 0)"},
        {"a polygon without detail triangles", hollow, "damaged (tile 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(path, c.bytes);
        LogCapture log;
        EXPECT_EQ(Through(cache), fresh);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, path));
        EXPECT_EQ(Read(path), good) << "written again";
    }
}

// Whether the queries a level makes end, within `seconds`, on whatever the cache loads for
// this input. Run in a child process, so a query that never returns fails the test instead
// of hanging it.
bool QueriesEndOnTheKeptMesh(const NavMeshCache& cache, const NavMeshGeometry& geometry,
                             const NavMeshBuildSettings& settings, unsigned seconds) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::alarm(seconds);
        LogCapture quiet;
        if (const std::unique_ptr<NavMeshData> mesh = cache.Load(geometry, settings)) {
            NavMeshQuery q(*mesh);
            const Vector3 points[] = {{-10, 0, -10}, {10, 0, 10}, {3, 1.2f, 2}, {-6, 0, 4}, {0, 0, 0}, {8, 0, -7}};
            NavMeshPath path;
            NavMeshHit hit;
            for (const Vector3& from : points) {
                const NavMeshLocation start = q.FindNearest(from, kSearch);
                for (const Vector3& to : points) {
                    (void)q.CalculatePath(from, to, kSearch, path);
                    if (!start.valid()) continue;
                    (void)q.Raycast(start, to, hit);
                    bool corridorValid = false;
                    (void)q.MoveAlongSurface(start, to, nullptr, corridorValid);
                }
            }
        }
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One tile of a kept file, edited in place the way a damaged or hand-made file differs
// from what the builder writes: its polygons and vertices as Detour lays them out.
class KeptTile {
public:
    KeptTile(std::string& body, int index) : body_(body) {
        std::uint64_t keySize = 0;
        std::memcpy(&keySize, body_.data() + 8, sizeof keySize);
        at_ = 16 + keySize + 16 + 24 + 20 + 12;
        for (int t = 0;; ++t) {
            std::uint32_t size = 0;
            std::memcpy(&size, body_.data() + at_, sizeof size);
            at_ += sizeof size;
            if (t == index) break;
            at_ += size;
        }
        std::memcpy(&header_, body_.data() + at_, sizeof header_);
    }
    static int Count(const std::string& body) {
        std::uint64_t keySize = 0;
        std::memcpy(&keySize, body.data() + 8, sizeof keySize);
        std::uint32_t count = 0;
        std::memcpy(&count, body.data() + 16 + keySize + 16 + 24 + 20 + 8, sizeof count);
        return static_cast<int>(count);
    }
    int polygons() const { return header_.polyCount; }
    dtPoly Poly(int i) const {
        dtPoly p;
        std::memcpy(&p, body_.data() + PolyAt(i), sizeof p);
        return p;
    }
    void SetPoly(int i, const dtPoly& p) { std::memcpy(body_.data() + PolyAt(i), &p, sizeof p); }
    Vector3 Vertex(int i) const {
        Vector3 v;
        std::memcpy(&v, body_.data() + VertexAt(i), sizeof v);
        return v;
    }
    void SetVertex(int i, Vector3 v) { std::memcpy(body_.data() + VertexAt(i), &v, sizeof v); }
    float maxX() const { return header_.bmax[0]; }
    void SetMinX(float x) { std::memcpy(body_.data() + at_ + offsetof(dtMeshHeader, bmin), &x, sizeof x); }
    // The tile's height triangles: three corners and flags each.
    void SetDetailTriangle(int i, unsigned char a, unsigned char b, unsigned char c) {
        char* t = body_.data() + DetailVertexAt(header_.detailVertCount) + static_cast<std::size_t>(i) * 4;
        t[0] = static_cast<char>(a);
        t[1] = static_cast<char>(b);
        t[2] = static_cast<char>(c);
    }

private:
    std::size_t VertexAt(int i) const { return at_ + (sizeof(dtMeshHeader) + 3) / 4 * 4 + static_cast<std::size_t>(i) * 12; }
    std::size_t PolyAt(int i) const {
        return VertexAt(header_.vertCount) + static_cast<std::size_t>(i) * sizeof(dtPoly);
    }
    std::size_t DetailVertexAt(int i) const {
        return PolyAt(header_.polyCount) + static_cast<std::size_t>(header_.maxLinkCount) * sizeof(dtLink) +
               static_cast<std::size_t>(header_.detailMeshCount) * sizeof(dtPolyDetail) +
               static_cast<std::size_t>(i) * 12;
    }
    std::string& body_;
    std::size_t at_ = 0;
    dtMeshHeader header_;
};

bool Inner(unsigned short nei) { return nei != 0 && (nei & DT_EXT_LINK) == 0; }

// A kept mesh whose polygons overlap, fold or point at neighbours that are not there makes
// Detour's walks across the mesh (rays above all) step back and forth without end. Such a
// file passes every count and index check and even its checksum (a file made on purpose
// does), so the cache must look at the geometry itself: convex polygons wound as Detour
// winds them, neighbours that share the edge and name each other, tile links on the tile's
// border. Any file that is not so is refused and the mesh built again.
TEST_F(NavMeshCacheTest, AKeptMeshOfUnsoundGeometryIsRebuiltNeverUsed) {
    const NavMeshCache cache(folder.string());
    const std::string path = cache.PathFor(soup.geometry(), settings);
    Through(cache);
    const std::string good = Read(path);
    const std::string body = good.substr(0, good.size() - sizeof(std::uint64_t));
    const auto sealed = [](std::string b) { return vellmark::fuzz::Sealed(b); };
    // A polygon with a neighbour in its tile (and that neighbour's edge).
    const auto firstLinked = [](const KeptTile& t, int& edge) {
        for (int i = 0; i < t.polygons(); ++i) {
            const dtPoly p = t.Poly(i);
            for (edge = 0; edge < p.vertCount; ++edge)
                if (Inner(p.neis[edge])) return i;
        }
        return -1;
    };
    // The first tile that has one, and a third polygon: the edits below are made there.
    std::string scratch = body;
    int tile = 0, unused = 0;
    const auto suits = [&](const KeptTile& t) { return t.polygons() >= 3 && firstLinked(t, unused) >= 0; };
    while (tile < KeptTile::Count(body) && !suits(KeptTile(scratch, tile))) ++tile;
    ASSERT_LT(tile, KeptTile::Count(body));

    std::string reversed = body;
    {
        KeptTile t(reversed, tile);
        int edge = 0;
        const int i = firstLinked(t, edge);
        ASSERT_GE(i, 0);
        dtPoly p = t.Poly(i);
        const dtPoly was = p;
        const int n = p.vertCount;
        for (int k = 0; k < n; ++k) {
            p.verts[k] = was.verts[n - 1 - k];
            p.neis[k] = was.neis[(2 * n - 2 - k) % n];  // the same edges, walked the other way
        }
        t.SetPoly(i, p);
    }
    std::string stranger = body;
    {
        KeptTile t(stranger, tile);
        int edge = 0;
        const int i = firstLinked(t, edge);
        ASSERT_GE(i, 0);
        dtPoly p = t.Poly(i);
        int other = 0;
        while (other == i || other + 1 == p.neis[edge]) ++other;
        ASSERT_LT(other, t.polygons());
        p.neis[edge] = static_cast<unsigned short>(other + 1);
        t.SetPoly(i, p);
    }
    std::string folded = body;
    {
        KeptTile t(folded, tile);
        const dtPoly p = t.Poly(0);
        // The middle of three corners mirrored across the line through the other two.
        const Vector3 a = t.Vertex(p.verts[0]), b = t.Vertex(p.verts[1]), c = t.Vertex(p.verts[2]);
        t.SetVertex(p.verts[1], Vector3(a.x + c.x - b.x, b.y, a.z + c.z - b.z));
    }
    std::string inwardLink = body;
    {
        KeptTile t(inwardLink, tile);
        bool made = false;
        for (int i = 0; i < t.polygons() && !made; ++i) {
            dtPoly p = t.Poly(i);
            for (int k = 0; k < p.vertCount && !made; ++k) {
                const Vector3 a = t.Vertex(p.verts[k]), b = t.Vertex(p.verts[(k + 1) % p.vertCount]);
                if (p.neis[k] != 0 || a.x > t.maxX() - 1.0f || b.x > t.maxX() - 1.0f) continue;
                p.neis[k] = DT_EXT_LINK | 0;  // a link to the next tile east, on a wall well inside this one
                t.SetPoly(i, p);
                made = true;
            }
        }
        ASSERT_TRUE(made);
    }
    // Detour's nearest-point search keeps no point (and reads through null) from a height
    // triangle with a repeated corner, or from points so far out that squared distances overflow.
    std::string repeatedCorner = body;
    KeptTile(repeatedCorner, tile).SetDetailTriangle(0, 0, 0, 0);
    std::string farBounds = body;
    KeptTile(farBounds, 0).SetMinX(-5.0e6f);  // the level's west edge: no link westwards to move with it
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"a height triangle that repeats a corner", sealed(repeatedCorner)},
        {"a tile whose bounds reach a thousand kilometres out", sealed(farBounds)},
        {"a polygon wound the other way", sealed(reversed)},
        {"a neighbour that does not share the edge", sealed(stranger)},
        {"a corner folded across its polygon", sealed(folded)},
        {"a link to the next tile on a wall inside this one", sealed(inwardLink)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(path, c.file);
        EXPECT_TRUE(QueriesEndOnTheKeptMesh(cache, soup.geometry(), settings, 20));
        LogCapture log;
        EXPECT_EQ(cache.Load(soup.geometry(), settings), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "damaged (tile "));
        EXPECT_TRUE(Through(cache) == fresh) << "the mesh built again";
        EXPECT_TRUE(Read(path) == good) << "written again";
    }
}

// The fuzzer's file: the mesh of its level with a tile's vertices moved so that polygons
// overlap; a ray across it never ended.
TEST_F(NavMeshCacheTest, TheFuzzersOverlappingTilesAreRefused) {
    const vellmark::fuzz::NavMeshCacheInput& level = vellmark::fuzz::CachedLevel();
    const NavMeshGeometry geometry = level.soup.geometry();
    const NavMeshCache cache(folder.string());
    const std::string path = cache.PathFor(geometry, level.settings);
    const std::filesystem::path reproducer =
        std::filesystem::path(VELLMARK_SOURCE_DIR) / "fuzz/regressions/nav_mesh_cache/raycast_never_ends.bin";
    const Result<std::string> body = Files::ReadAllText(reproducer.string(), NavMeshCache::kMaxFileBytes);
    ASSERT_TRUE(body) << body.error();
    std::filesystem::create_directories(folder);
    Write(path, vellmark::fuzz::Sealed(body.value()));
    EXPECT_TRUE(QueriesEndOnTheKeptMesh(cache, geometry, level.settings, 20));
    LogCapture log;
    EXPECT_EQ(cache.Load(geometry, level.settings), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "damaged (tile"));
    const auto rebuilt = cache.LoadOrBuild(geometry, level.settings);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(NavMeshCache::TileBytes(*rebuilt) == NavMeshCache::TileBytes(*NavMeshBuilder::Build(geometry, level.settings)))
        << "the mesh built again";
}

TEST_F(NavMeshCacheTest, AFailedWriteIsLoggedAndTheBuiltMeshUsed) {
    std::filesystem::create_directories(folder);
    const std::string blocker = (folder / "file").string();
    Write(blocker, "a file where the cache folder should be");
    const NavMeshCache cache(blocker + "/cache");
    LogCapture log;
    EXPECT_EQ(Through(cache), fresh);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not kept"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
