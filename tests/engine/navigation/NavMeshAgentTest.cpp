/*
 * Runs agents over a small level of floor, wall and tower and checks where they go, when they stop
 * and what happens once the mesh or the path is gone. The fixture builds the navigation mesh
 * before a test begins, because an agent takes its place on the mesh as its component is enabled.
 * Tests then send agents with SetDestination, whose path can be read at once, and advance the
 * world by frames to see movement, deferred destruction and re-placement. Time is counted as 64
 * frames to the second. Other tests rebuild or remove the surface's mesh and watch the static
 * NavMesh queries change with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSourceMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "NavTestLevel.h"
#include "support/CountingAllocator.h"
#include "support/WorldFixture.h"
// Counts every heap allocation of this test executable (included from this file only).
#include "support/CountingAllocator.h"

using namespace engine;

namespace {

// Copies the box out of the soup, which ends with this function, into a mesh that owns its
// vertices and indices. The box is centred on the origin, so the object that carries the mesh
// decides where it stands.
Mesh BoxMesh(Vector3 size) {
    TriangleSoup soup;
    soup.AddBox(Vector3::zero(), size);
    const NavMeshGeometry g = soup.geometry();
    Mesh m;
    m.vertices.assign(g.vertices.begin(), g.vertices.end());
    for (int i : g.indices) m.indices.push_back(static_cast<std::uint32_t>(i));
    return m;
}

// Ground distance with height left out, since the mesh may lie a little above the floor it was
// built from.
float Flat(Vector3 a, Vector3 b) { return Vector3::Distance(Vector3(a.x, 0.0f, a.z), Vector3(b.x, 0.0f, b.z)); }

// Within 0.1 m of the wall's footprint. The mesh keeps the agent radius (0.4) off the wall, less
// what contour simplification cuts off its corners.
bool InWall(Vector3 p) {
    // dx and dz are how far p lies outside the half extents 0.5 and 6, and zero within them. At
    // (0.58, 0) the sum is 0.0064, below 0.01, so it counts as in the wall; at (0.58, 6.08) it is
    // 0.0128 and does not, so the margin is round at the corners. Height is ignored.
    const float dx = std::max(std::abs(p.x) - 0.5f, 0.0f);
    const float dz = std::max(std::abs(p.z) - 6.0f, 0.0f);
    return dx * dx + dz * dz < 0.1f * 0.1f;
}

// The world holds the objects; the two pointers below only refer to them and must not be used
// after a test has destroyed the surface's object.
class NavMeshAgentTest : public engine::testing::WorldFixture {
protected:
    // The boxes and the settings must be in place before BuildNavMesh, which works from what it
    // finds at that moment. The boxes are children of the surface's object because a surface does
    // not pick up colliders elsewhere in the world. A failed assertion here keeps the test body
    // from running.
    void SetUp() override {
        GameObject& root = Create("NavMesh");
        surfaceObject = &root;
        AddBox(root, "Floor", navtest::kFloorCenter, navtest::kFloorSize);
        AddBox(root, "Wall", navtest::kWallCenter, navtest::kWallSize);
        AddBox(root, "Tower", navtest::kTowerCenter, navtest::kTowerSize);
        surface = &root.AddComponent<NavMeshSurface>();
        surface->SetBuildSettings(navtest::Settings());
        ASSERT_TRUE(surface->BuildNavMesh());
    }

    // A static box collider, as levels are made of.
    static GameObject& AddBox(GameObject& parent, const char* name, Vector3 center, Vector3 size) {
        GameObject& box = GameObject::Create(name, parent);
        box.transform().SetPosition(center);
        box.AddComponent<BoxCollider>().SetSize(size);
        return box;
    }

    // The position is set before the component is added: the agent is placed on the mesh when it
    // is enabled, from where its object then stands. With no mesh in reach it is still returned,
    // but off the mesh.
    NavMeshAgent& MakeAgent(Vector3 at, float stoppingDistance = 0.5f) {
        GameObject& go = Create("Walker");
        go.transform().SetPosition(at);
        NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
        agent.SetStoppingDistance(stoppingDistance);
        return agent;
    }

    // Steps until the agent is within its stopping distance, at most `seconds`.
    bool WalkUntilArrived(NavMeshAgent& agent, double seconds = 20.0) {
        // The default 20 seconds give 1280 single frames, so a stuck agent ends in false and not
        // in an endless loop.
        for (int f = 0; f < static_cast<int>(seconds * 64.0); ++f) {
            StepFrames(1);
            // A non-fatal failure, because gtest's fatal assertions cannot be used in a function
            // that returns a value. The walk goes on after it.
            if (InWall(agent.nextPosition()))
                ADD_FAILURE() << "walked into the wall at " << agent.nextPosition().x << " " << agent.nextPosition().y << " " << agent.nextPosition().z;
            // Distance alone would already hold while the agent is still braking. An agent without
            // a path reports a distance of 0 and would count as arrived, so callers make sure of
            // the path first.
            if (agent.remainingDistance() <= agent.stoppingDistance() && agent.velocity().magnitude() < 0.01f)
                return true;
        }
        return false;
    }

    GameObject* surfaceObject = nullptr;
    NavMeshSurface* surface = nullptr;
};

TEST_F(NavMeshAgentTest, WalksAroundTheWallToTheGoalAndStopsWithinStoppingDistance) {
    NavMeshAgent& agent = MakeAgent({-5.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.isOnNavMesh());
    const Vector3 goal{5.0f, 0.0f, 0.0f};
    ASSERT_TRUE(agent.SetDestination(goal));
    // Ready in the same frame, measured along the way round.
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    const float first = agent.remainingDistance();
    // The straight line is 10 m. By way of the wall's end at z = 6 it is two legs of sqrt(25 +
    // 36), about 15.6 m, so more than 15 shows that the distance follows the path.
    EXPECT_GT(first, 15.0f);
    EXPECT_GT(agent.desiredVelocity().magnitude(), 3.0f);

    float last = first;
    int rising = 0;
    for (int f = 0; f < 64 * 20 && agent.remainingDistance() > agent.stoppingDistance(); ++f) {
        StepFrames(1);
        ASSERT_FALSE(InWall(agent.transform().position()));
        // The millimetre of slack absorbs rounding. Counting the rises lets the walk finish and
        // the failure tell how many there were.
        if (agent.remainingDistance() > last + 1e-3f) ++rising;
        last = agent.remainingDistance();
    }
    EXPECT_EQ(rising, 0);
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance());
    // It brakes to a stop there and stays.
    StepFrames(64);
    EXPECT_LT(agent.velocity().magnitude(), 0.01f);
    const Vector3 rest = agent.transform().position();
    EXPECT_LE(Flat(rest, goal), agent.stoppingDistance() + 0.05f);
    // With a stopping distance of 0.5 the agent must rest between 0.2 and 0.55 m from the goal:
    // near enough, yet not run on to the goal itself.
    EXPECT_GT(Flat(rest, goal), agent.stoppingDistance() - 0.3f);
    EXPECT_NEAR(rest.y, 0.0f, 0.25f);
    // It turned toward where it went: the last stretch runs toward +x.
    EXPECT_GT(agent.transform().forward().x, 0.5f);
}

TEST_F(NavMeshAgentTest, WithUpdatePositionOffOnlyNextPositionMovesAndRootMotionKeepsThemInStep) {
    NavMeshAgent& agent = MakeAgent({-5.0f, 0.0f, 0.0f});
    agent.SetUpdatePosition(false);
    // Read after the agent was made, since enabling it may already have shifted the object onto
    // the mesh. That is why the exact comparison below can hold.
    const Vector3 start = agent.transform().position();
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    StepFrames(32);
    EXPECT_EQ(agent.transform().position(), start);
    EXPECT_GT(Flat(agent.nextPosition(), start), 0.5f);

    // Root-motion walking: the body moves itself toward the agent, then puts the agent where
    // the body stands (height from the agent).
    Transform& body = agent.transform();
    for (int f = 0; f < 64 * 25 && agent.remainingDistance() > agent.stoppingDistance(); ++f) {
        StepFrames(1);
        const Vector3 a = agent.nextPosition();
        // At most 3.5 / 64, about 0.055 m, per frame, which is 3.5 m/s. The body may therefore
        // fall short of the agent.
        const Vector3 r = Vector3::MoveTowards(body.position(), a, 3.5f / 64.0f);
        const Vector3 p{r.x, a.y, r.z};
        body.SetPosition(p);
        // Without this the agent would run ahead of a slower body. The check after it shows that
        // the agent accepted the point to within a millimetre.
        agent.SetNextPosition(p);
        ASSERT_LT(Flat(agent.nextPosition(), body.position()), 1e-3f);
        ASSERT_FALSE(InWall(body.position()));
    }
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance());
    EXPECT_LE(Flat(body.position(), {5.0f, 0.0f, 0.0f}), agent.stoppingDistance() + 0.1f);
}

TEST_F(NavMeshAgentTest, EnablingPlacesTheAgentOnTheNearestMeshPoint) {
    GameObject& go = Create("Walker");
    go.transform().SetPosition({-3.0f, 1.5f, 2.0f});
    // Inactive before the component is added, so that adding it does not yet place the agent.
    go.SetActive(false);
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.isOnNavMesh());
    go.SetActive(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(go.transform().position().y, 0.0f, 0.25f);
    EXPECT_NEAR(go.transform().position().x, -3.0f, 0.01f);

    // Disabling leaves the mesh and the path; enabling again puts it where its object is now.
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    // Moved while the agent is disabled, so the new place can only be picked up by enabling it
    // again.
    go.transform().SetPosition({-6.0f, 0.5f, -4.0f});
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(Flat(agent.nextPosition(), {-6.0f, 0.0f, -4.0f}), 0.01f);
}

TEST_F(NavMeshAgentTest, AnAgentFarFromAnyMeshIsOffItAndCannotBeSent) {
    NavMeshAgent& agent = MakeAgent({50.0f, 0.0f, 50.0f});
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(agent.hasPath());
    // Without a path the distance is 0, the same as on arrival; only hasPath and pathStatus tell
    // the two apart.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "not on a navigation mesh"));
    StepFrames(8);
    EXPECT_EQ(agent.transform().position(), Vector3(50.0f, 0.0f, 50.0f));
}

TEST_F(NavMeshAgentTest, TheMeshGoesWithItsObject) {
    NavMeshAgent& agent = MakeAgent({-5.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    NavMeshHit hit;
    NavMeshPath path;
    // A probe on open floor beyond the wall's end at z = 6. It must succeed here for the later
    // misses to mean that the mesh is gone.
    ASSERT_TRUE(NavMesh::SamplePosition({0.0f, 0.0f, 8.0f}, hit, 1.0f));

    // Deactivated: gone from queries; back without a rebuild when active again.
    surfaceObject->SetActive(false);
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 8.0f}, hit, 1.0f));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    surfaceObject->SetActive(true);
    EXPECT_TRUE(NavMesh::SamplePosition({0.0f, 0.0f, 8.0f}, hit, 1.0f));
    // The agent looks for the mesh again during a frame, so one has to pass after the surface is
    // back.
    StepFrames(1);
    EXPECT_TRUE(agent.isOnNavMesh());  // found the mesh again

    Destroy(surfaceObject);
    EXPECT_TRUE(NavMesh::SamplePosition({0.0f, 0.0f, 8.0f}, hit, 1.0f));  // destruction waits for the frame end
    StepFrames(1);
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 8.0f}, hit, 1.0f));
    EXPECT_FALSE(NavMesh::CalculatePath({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, path));
    EXPECT_EQ(path.cornerCount(), 0);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
}

TEST_F(NavMeshAgentTest, RemoveDataDropsTheMeshAndBuildingAgainBringsItBack) {
    NavMeshHit hit;
    surface->RemoveData();
    EXPECT_EQ(surface->navMeshData(), nullptr);
    EXPECT_FALSE(NavMesh::SamplePosition({-5.0f, 0.0f, 0.0f}, hit, 1.0f));
    // The component keeps its settings when its data is removed, so they need not be set again.
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_NE(surface->navMeshData(), nullptr);
    EXPECT_TRUE(NavMesh::SamplePosition({-5.0f, 0.0f, 0.0f}, hit, 1.0f));
}

// One destination off the mesh. The status is checked right after SetDestination; the end is
// compared on the ground plane, within the tolerance in metres.
struct OffMeshCase {
    const char* what;
    Vector3 target;
    NavMeshPathStatus status;
    Vector3 expectedEnd;  // on the floor
    float tolerance;
};

TEST_F(NavMeshAgentTest, ADestinationOffTheMeshGoesToTheNearestReachablePoint) {
    // The expected ends follow from the agent radius of 0.4. The wall's west face at -0.5 puts the
    // mesh border near -0.9, and the target at x = -0.2 is closer to that face than to the east
    // one. The floor's edge at -10 puts its border near -9.6. For the tower a wide tolerance is
    // given, so it does not matter on which side the agent ends.
    const OffMeshCase cases[] = {
        // Inside the wall: the nearest floor point beside it.
        {"inside the wall", {-0.2f, 1.0f, 2.0f}, NavMeshPathStatus::PathComplete, {-0.95f, 0.0f, 2.0f}, 0.2f},
        // Past the floor's edge: its eroded border.
        {"beyond the edge", {-12.0f, 0.0f, -3.0f}, NavMeshPathStatus::PathComplete, {-9.5f, 0.0f, -3.0f}, 0.3f},
        // On the tower top, which no path reaches: its foot.
        {"on an island", navtest::kTowerCenter + Vector3(0.0f, 1.0f, 0.0f), NavMeshPathStatus::PathPartial,
         {6.0f, 0.0f, 6.0f}, 2.4f},
    };
    for (const OffMeshCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A stopping distance of 0 makes the agent go to the very end of its path; the usual 0.5
        // would be more than the tightest tolerance here.
        NavMeshAgent& agent = MakeAgent({-5.0f, 0.0f, -8.0f}, 0.0f);
        ASSERT_TRUE(agent.SetDestination(c.target));
        EXPECT_EQ(agent.pathStatus(), c.status);
        ASSERT_TRUE(WalkUntilArrived(agent));
        const Vector3 p = agent.transform().position();
        EXPECT_LT(Flat(p, c.expectedEnd), c.tolerance) << p.x << " " << p.z;
        EXPECT_LT(p.y, 0.5f);
        // Destruction waits for the frame end, so a frame is stepped to have this agent gone
        // before the next starts from the same spot.
        Destroy(agent.gameObject());
        StepFrames(1);
    }
}

TEST_F(NavMeshAgentTest, ADestinationFarFromAnyMeshFailsClearly) {
    NavMeshAgent& agent = MakeAgent({-5.0f, 0.0f, 0.0f});
    // A good path first, so that the refused destination is seen to clear it. No frame runs
    // between the two calls, so there is no speed left to brake off and the position can be
    // compared exactly.
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(agent.SetDestination({40.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    const Vector3 before = agent.transform().position();
    StepFrames(16);
    EXPECT_EQ(agent.transform().position(), before);
}

TEST_F(NavMeshAgentTest, StoppedAgentBrakesAndKeepsItsPath) {
    NavMeshAgent& agent = MakeAgent({-5.0f, 0.0f, -8.0f});
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, -8.0f}));
    StepFrames(64);
    const float moving = agent.remainingDistance();
    agent.SetIsStopped(true);
    StepFrames(64);
    EXPECT_LT(agent.velocity().magnitude(), 0.01f);
    EXPECT_TRUE(agent.hasPath());
    const Vector3 held = agent.transform().position();
    StepFrames(16);
    EXPECT_EQ(agent.transform().position(), held);
    // Braking still covers some ground, so the distance left is below what it was when the stop
    // was asked for.
    EXPECT_LT(agent.remainingDistance(), moving);
    agent.SetIsStopped(false);
    EXPECT_TRUE(WalkUntilArrived(agent));
}

TEST_F(NavMeshAgentTest, MovingTheTransformMovesTheAgentAndWarpDropsThePath) {
    NavMeshAgent& agent = MakeAgent({-5.0f, 0.0f, -8.0f});
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, -8.0f}));
    // A transform moved by other code (updatePosition on): the agent follows it on the mesh.
    agent.transform().SetPosition({-5.0f, 0.0f, -7.0f});
    // The agent notices a moved transform in the next frame, not in SetPosition itself.
    StepFrames(1);
    EXPECT_LT(Flat(agent.nextPosition(), {-5.0f, 0.0f, -7.0f}), 0.2f);
    EXPECT_TRUE(agent.hasPath());
    // Put across the wall: it jumps there and plans again from where it now is.
    agent.transform().SetPosition({3.0f, 0.0f, 7.0f});
    StepFrames(1);
    EXPECT_LT(Flat(agent.nextPosition(), {3.0f, 0.0f, 7.0f}), 0.2f);
    EXPECT_TRUE(agent.hasPath());
    // From (3, 7) to (5, -8) is about 15.1 m in a straight line, while the old path had only some
    // 10 m to go. More than 14 therefore shows a new plan.
    EXPECT_GT(agent.remainingDistance(), 14.0f);

    ASSERT_TRUE(agent.Warp({7.0f, 3.0f, -2.0f}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(Flat(agent.transform().position(), {7.0f, 0.0f, -2.0f}), 0.01f);
    // A warp with no mesh in reach returns false and leaves the agent where the last one put it.
    EXPECT_FALSE(agent.Warp({70.0f, 0.0f, 0.0f}));
    EXPECT_LT(Flat(agent.transform().position(), {7.0f, 0.0f, -2.0f}), 0.01f);
}

TEST_F(NavMeshAgentTest, QueriesUseEverySurface) {
    // A second, separate floor beside the first.
    GameObject& other = Create("OtherNavMesh");
    // Spans x from 35 to 45 with its top at y = 0, so a gap of 25 m parts it from the first floor.
    AddBox(other, "Floor2", {40.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    NavMeshSurface& second = other.AddComponent<NavMeshSurface>();
    second.SetBuildSettings(navtest::Settings());
    ASSERT_TRUE(second.BuildNavMesh());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({40.0f, 0.0f, 0.0f}, hit, 1.0f));
    EXPECT_TRUE(NavMesh::SamplePosition({-5.0f, 0.0f, 0.0f}, hit, 1.0f));
    NavMeshAgent& agent = MakeAgent({38.0f, 0.0f, 2.0f});
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({42.0f, 0.0f, -2.0f}));
    EXPECT_TRUE(WalkUntilArrived(agent));
    // Removing the first leaves the second in use.
    surface->RemoveData();
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(NavMesh::SamplePosition({-5.0f, 0.0f, 0.0f}, hit, 1.0f));
}

TEST_F(NavMeshAgentTest, WalkingFramesDoNotAllocate) {
    NavMeshAgent& walker = MakeAgent({-5.0f, 0.0f, 0.0f});
    // The second agent moves its body by hand, so that both ways of updating a position are
    // measured.
    NavMeshAgent& rooted = MakeAgent({-5.0f, 0.0f, -8.0f});
    rooted.SetUpdatePosition(false);
    ASSERT_TRUE(walker.SetDestination({5.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(rooted.SetDestination({5.0f, 0.0f, 8.0f}));
    NavigationWorld& nav = world().Service<NavigationWorld>();
    // Whatever is set up in the first frames happens before the count is taken.
    StepFrames(4);
    // The navigation phase and what game code calls each frame, without the rest of the frame.
    const long long before = counting::Allocations();
    float seen = 0.0f;
    for (int f = 0; f < 128; ++f) {
        nav.Run(FramePhase::Navigation);
        seen += walker.remainingDistance() + rooted.remainingDistance() + walker.desiredVelocity().x;
        const Vector3 a = rooted.nextPosition();
        rooted.transform().SetPosition(a);
        rooted.SetNextPosition(a);
        // Planning anew in mid-walk falls inside the measured stretch, so it must not allocate
        // either.
        if (f == 64) {
            ASSERT_TRUE(walker.SetDestination({5.0f, 0.0f, -8.0f}));
        }
    }
    EXPECT_EQ(counting::Allocations(), before);
    EXPECT_GT(seen, 0.0f);
    // Shows that the walker really moved; agents standing still would make the unchanged count
    // worthless.
    EXPECT_GT(Flat(walker.transform().position(), {-5.0f, 0.0f, 0.0f}), 3.0f);
}

TEST_F(NavMeshAgentTest, SurfaceCollectsStaticCollidersAndMarkedMeshesOfItsLayers) {
    // Rebuilt over the floor only, with the wall in each form the surface may or may not take.
    NavMeshPath path;
    const Vector3 from{-5.0f, 0.0f, 0.0f};
    const Vector3 to{5.0f, 0.0f, 0.0f};
    // Rebuilds on every call, so each expectation sees the objects, layers and settings as they
    // are then. Across open floor the path is about 10 m and around a wall more than 15, so the
    // length tells whether the wall was taken in.
    auto pathLength = [&] {
        EXPECT_TRUE(surface->BuildNavMesh());
        EXPECT_TRUE(NavMesh::CalculatePath(from, to, path));
        return path.Length();
    };
    GameObject* wall = nullptr;
    for (int i = 0; i < surfaceObject->transform().childCount(); ++i)
        if (surfaceObject->transform().GetChild(i)->gameObject().name() == "Wall")
            wall = &surfaceObject->transform().GetChild(i)->gameObject();
    ASSERT_NE(wall, nullptr);
    EXPECT_GT(pathLength(), 15.0f);  // the collider counts

    wall->SetLayer(3);
    surface->SetLayerMask(~LayerMask::Layer(3));
    EXPECT_LT(pathLength(), 10.5f);  // its layer is left out
    // Restored before the body is added; otherwise the layer alone would keep the wall out and the
    // next check would prove nothing about bodies.
    surface->SetLayerMask(LayerMask::Everything());

    wall->AddComponent<Rigidbody>();
    EXPECT_LT(pathLength(), 10.5f);  // a body's collider is not static
    Destroy(wall);
    // The wall is gone only after a frame. The check that follows sets the baseline: a longer path
    // later can come only from the marked mesh.
    StepFrames(1);
    EXPECT_LT(pathLength(), 10.5f);

    // A marked mesh, mirrored by its scale, stands in for the wall.
    GameObject& marked = GameObject::Create("MarkedWall", *surfaceObject);
    marked.transform().SetPosition(navtest::kWallCenter);
    // The negative scale turns the triangles' winding round, while the box, being symmetric, keeps
    // its shape and place.
    marked.transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    marked.AddComponent<NavMeshSourceMesh>().SetMesh(BoxMesh(navtest::kWallSize));
    EXPECT_GT(pathLength(), 15.0f);
    // With colliders only, the marked mesh is passed over and the way is straight again.
    surface->SetUseGeometry(NavMeshCollectGeometry::PhysicsColliders);
    EXPECT_LT(pathLength(), 10.5f);
}

TEST_F(NavMeshAgentTest, AFailedBuildKeepsTheMeshThereWas) {
    GameObject& empty = Create("Empty");
    // The level's floor is in the same world, yet this build finds nothing, because the surface's
    // own object has no geometry under it.
    NavMeshSurface& nothing = empty.AddComponent<NavMeshSurface>();
    EXPECT_FALSE(nothing.BuildNavMesh());
    EXPECT_TRUE(log().Contains(LogLevel::Error, "no walkable geometry"));
    EXPECT_EQ(nothing.navMeshData(), nullptr);

    // An empty mask leaves no geometry to build from. The mesh from SetUp must outlast the
    // failure, so a build may replace it only once it has succeeded.
    surface->SetLayerMask(LayerMask::Nothing());
    EXPECT_FALSE(surface->BuildNavMesh());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({-5.0f, 0.0f, 0.0f}, hit, 1.0f));
}

}  // namespace
