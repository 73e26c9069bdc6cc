// Tiled builds (tiles on worker threads, joined into one mesh) and the mesh cache: the same
// answers as one tile, the same bytes whatever the threads do, and a cache that is only
// ever used when it holds exactly the mesh of the input.
#include <gtest/gtest.h>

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
#include "engine/navigation/NavMeshQuery.h"
#include "engine/platform/Log.h"
#include "engine/platform/ManualExecutor.h"
#include "engine/platform/TaskExecutor.h"
#include "engine/platform/ThreadPool.h"
#include "engine/storage/Files.h"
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
