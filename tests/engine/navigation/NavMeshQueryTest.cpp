#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshQuery.h"
#include "engine/platform/Log.h"
#include "NavTestLevel.h"

using namespace engine;

namespace {

const Vector3 kSearch{2.0f, 4.0f, 2.0f};

class NavMeshQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        TriangleSoup soup;
        navtest::AddLevel(soup);
        data = NavMeshBuilder::Build(soup.geometry(), navtest::Settings());
        ASSERT_NE(data, nullptr);
        query = std::make_unique<NavMeshQuery>(*data);
    }
    std::unique_ptr<NavMeshData> data;
    std::unique_ptr<NavMeshQuery> query;
};

TEST_F(NavMeshQueryTest, MeshCoversTheFloorButNotUnderTheWall) {
    EXPECT_GT(data->counts().polygons, 0);
    EXPECT_GT(data->counts().vertices, 0);
    NavMeshHit hit;
    ASSERT_TRUE(query->SamplePosition({-5.0f, 0.3f, 3.0f}, 1.0f, hit));
    EXPECT_NEAR(hit.position.x, -5.0f, 0.01f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
    // Inside the wall the nearest floor point is at least the agent radius off its face.
    ASSERT_TRUE(query->SamplePosition({0.0f, 0.0f, 2.0f}, 2.0f, hit));
    EXPECT_GE(std::abs(hit.position.x), 0.5f + 0.35f);
    // The floor's border is eroded by the agent radius too.
    ASSERT_TRUE(query->SamplePosition({-10.0f, 0.0f, -3.0f}, 2.0f, hit));
    EXPECT_LE(hit.position.x, -9.3f);
    EXPECT_GE(hit.position.x, -9.7f);
}

TEST_F(NavMeshQueryTest, PathGoesAroundTheWall) {
    NavMeshPath path;
    const Vector3 from{-5.0f, 0.0f, 0.0f};
    const Vector3 to{5.0f, 0.0f, 0.0f};
    ASSERT_EQ(query->CalculatePath(from, to, kSearch, path), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.cornerCount(), 3);
    EXPECT_NEAR(Vector3::Distance(path.corners().front(), from), 0.0f, 0.3f);
    EXPECT_NEAR(Vector3::Distance(path.corners().back(), to), 0.0f, 0.3f);
    // Around an end of the wall: past |z| = 6 plus the radius, about 2 * sqrt(25 + 40) long.
    float widest = 0.0f;
    for (Vector3 c : path.corners()) widest = std::max(widest, std::abs(c.z));
    EXPECT_GT(widest, 6.0f);
    EXPECT_GT(path.Length(), 15.0f);
    EXPECT_LT(path.Length(), 18.0f);
}

TEST_F(NavMeshQueryTest, IslandTargetGivesPartialPathToTheNearestReachablePoint) {
    NavMeshPath path;
    // The tower top is walkable but no path climbs 2 m.
    const Vector3 top = navtest::kTowerCenter + Vector3(0.0f, 1.0f, 0.0f);
    ASSERT_EQ(query->CalculatePath({-5.0f, 0.0f, 8.0f}, top, kSearch, path), NavMeshPathStatus::PathPartial);
    const Vector3 end = path.corners().back();
    EXPECT_LT(end.y, 0.5f);
    // It ends beside the tower, on the floor.
    EXPECT_LT(Vector3::Distance(Vector3(end.x, 0.0f, end.z), Vector3(top.x, 0.0f, top.z)), 3.0f);
}

TEST_F(NavMeshQueryTest, PointsFarFromTheMeshFindNothing) {
    NavMeshHit hit;
    EXPECT_FALSE(query->SamplePosition({40.0f, 0.0f, 0.0f}, 5.0f, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(query->SamplePosition({0.0f, 0.0f, 0.0f}, -1.0f, hit));
    EXPECT_FALSE(query->SamplePosition({0.0f, 0.0f, 0.0f}, std::numeric_limits<float>::quiet_NaN(), hit));
    NavMeshPath path;
    EXPECT_EQ(query->CalculatePath({-5.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 0.0f}, kSearch, path),
              NavMeshPathStatus::PathInvalid);
    EXPECT_EQ(path.cornerCount(), 0);
}

TEST_F(NavMeshQueryTest, RayStopsAtTheWallAndPassesOpenFloor) {
    const NavMeshLocation start = query->FindNearest({-5.0f, 0.0f, 0.0f}, kSearch);
    ASSERT_TRUE(start.valid());
    NavMeshHit hit;
    EXPECT_TRUE(query->Raycast(start, {5.0f, 0.0f, 0.0f}, hit));
    EXPECT_NEAR(hit.position.x, -0.9f, 0.15f);
    EXPECT_LT(hit.normal.x, -0.9f);
    EXPECT_FALSE(query->Raycast(start, {-5.0f, 0.0f, -8.0f}, hit));
    EXPECT_NEAR(hit.position.z, -8.0f, 0.01f);
}

TEST_F(NavMeshQueryTest, MovingAlongTheCorridorKeepsItsStart) {
    const NavMeshLocation start = query->FindNearest({-5.0f, 0.0f, 0.0f}, kSearch);
    const NavMeshLocation end = query->FindNearest({5.0f, 0.0f, 0.0f}, kSearch);
    std::vector<NavPolyRef> corridor;
    corridor.reserve(NavMeshQuery::kMaxPathPolygons);
    Vector3 endPoint;
    ASSERT_EQ(query->FindCorridor(start, end, corridor, endPoint), NavMeshPathStatus::PathComplete);
    // Walk the corners in small steps: the corridor stays valid and ends where it did.
    NavMeshLocation at = start;
    Vector3 corners[8];
    int steps = 0;
    while (Vector3::Distance(at.position, endPoint) > 0.05f && steps < 1000) {
        const int n = query->StraightPath(at.position, endPoint, corridor, corners, 8);
        ASSERT_GE(n, 1);
        const Vector3 target = n > 1 && Vector3::Distance(at.position, corners[0]) < 0.01f ? corners[1] : corners[0];
        bool valid = false;
        at = query->MoveAlongSurface(at, Vector3::MoveTowards(at.position, target, 0.1f), &corridor, valid);
        ASSERT_TRUE(valid);
        ASSERT_EQ(corridor.front(), at.polygon);
        ASSERT_EQ(corridor.back(), end.polygon);
        ++steps;
    }
    EXPECT_LT(Vector3::Distance(at.position, endPoint), 0.05f);
    EXPECT_GT(steps, 150);
}

struct BadInput {
    const char* what;
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

TEST(NavMeshBuilderTest, BadInputIsRefusedWithALoggedError) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<BadInput> cases = {
        {"empty", {}, {}},
        {"index out of range", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 3}},
        {"negative index", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, -1, 2}},
        {"not finite", {{0, 0, 0}, {0, nan, 1}, {1, 0, 0}}, {0, 1, 2}},
        {"nothing walkable: a wall only", {{0, 0, 0}, {0, 3, 0}, {0, 3, 3}}, {0, 1, 2}},
    };
    for (const BadInput& c : cases) {
        LogCapture log;
        EXPECT_EQ(NavMeshBuilder::Build({c.vertices, c.indices}, navtest::Settings()), nullptr) << c.what;
        EXPECT_GE(log.Count(LogLevel::Error), 1) << c.what;
    }
    LogCapture log;
    TriangleSoup soup;
    navtest::AddLevel(soup);
    NavMeshBuildSettings bad = navtest::Settings();
    bad.cellSize = 0.0f;
    EXPECT_EQ(NavMeshBuilder::Build(soup.geometry(), bad), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings"));
    // A kilometre of floor in 5 cm cells: refused before the grid is allocated.
    TriangleSoup huge;
    huge.AddBox({0.0f, -0.5f, 0.0f}, {1000.0f, 1.0f, 1000.0f});
    NavMeshBuildSettings fine = navtest::Settings();
    fine.cellSize = 0.05f;
    EXPECT_EQ(NavMeshBuilder::Build(huge.geometry(), fine), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "too large"));
}

// Recast switches detail sampling off at a sample distance of 0 (or below 0.9 cells) and
// then reads past a buffer of its own; such settings are refused before Recast sees them,
// and coarse cells build when the sampling is coarse too.
TEST(NavMeshBuilderTest, DetailSamplingRecastCannotDoIsRefused) {
    struct Case {
        const char* what;
        float cellSize;
        float detailSampleDistance;
        bool builds;
    };
    const Case cases[] = {
        {"cells of 1.5 m, sampling every 1.2 m", 1.5f, 1.2f, false},
        {"cells of 2 m, sampling every 1.2 m", 2.0f, 1.2f, false},
        {"no sampling", 0.2f, 0.0f, false},
        {"sampling below 0.9 cells", 0.2f, 0.17f, false},
        {"cells of 1.5 m, sampling every 1.5 m", 1.5f, 1.5f, true},
        {"sampling at 0.9 cells", 0.2f, 0.18f, true},
    };
    TriangleSoup soup;
    navtest::AddLevel(soup);
    for (const Case& c : cases) {
        LogCapture log;
        NavMeshBuildSettings s = navtest::Settings();
        s.cellSize = c.cellSize;
        s.detailSampleDistance = c.detailSampleDistance;
        s.minRegionArea = 8;  // the test level is only a few coarse cells wide
        const auto data = NavMeshBuilder::Build(soup.geometry(), s);
        EXPECT_EQ(data != nullptr, c.builds) << c.what;
        if (!c.builds) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "detailSampleDistance")) << c.what;
        }
    }
}

TEST(NavMeshBuilderTest, BoxTopIsWalkable) {
    // Faces are wound outward: a box wound inward would have no walkable top and no mesh.
    TriangleSoup soup;
    soup.AddBox({0.0f, 0.0f, 0.0f}, {10.0f, 0.2f, 10.0f});
    auto data = NavMeshBuilder::Build(soup.geometry(), navtest::Settings());
    ASSERT_NE(data, nullptr);
    NavMeshQuery query(*data);
    NavMeshHit hit;
    ASSERT_TRUE(query.SamplePosition({0.0f, -0.1f, 0.0f}, 1.0f, hit));
    // On the top, within one voxel above it.
    EXPECT_GE(hit.position.y, 0.1f - 0.01f);
    EXPECT_LE(hit.position.y, 0.1f + 0.2f + 0.01f);
}

}  // namespace
