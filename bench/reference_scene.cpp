// The reference frame scene: a level of 201 static boxes, its navigation mesh built at run time,
// 20 agents following paths, 4 kinematic capsules sliding through the level and 100 rays a frame,
// all on the engine's own components and frame loop. Prints a report of build, per-frame and
// per-query figures, heap allocations per frame and peak memory.
//
//   bench_reference_scene [level.csv]   (default: bench/data/peer-level.csv)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/System.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/SystemRandom.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshQuery.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/TriangleSoup.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

// --- heap allocation count --------------------------------------------------------------------

#include "tests/support/CountingAllocator.h"

using namespace engine;

namespace {

// Frames stepped before timing and allocation counting begin, both for the reference scene and for
// the engine agents later, so buffers that grow once during them stay out of the figures.
constexpr int kWarmupFrames = 100;
constexpr int kMeasuredFrames = 2000;
constexpr int kAgents = 20;
constexpr int kCapsules = 4;
constexpr int kRaysPerFrame = 100;
// At 100 rays a run the pool lasts 1,000 runs, then the same rays come round again.
constexpr int kRayPool = 100000;
// 1/64 is exact in binary floating point, so adding it up frame after frame brings no rounding
// drift of its own. An agent covers 3.5 / 64 = 0.0546875 m in one step, a capsule 3 / 64 =
// 0.046875 m.
constexpr float kDt = 1.0f / 64.0f;
constexpr float kAgentSpeed = 3.5f;
constexpr float kCapsuleSpeed = 3.0f;
constexpr float kRayLength = 30.0f;
// Mesh points at this height or above are refused as ground points, which keeps agents, capsules
// and goals off the box tops.
constexpr float kGroundMaxY = 0.9f;
constexpr float kNearestSearch = 5.0f;
// The navigation mesh and the rays take in this layer alone, while the capsules collide with both
// layers. A box put on another layer would drop out of the mesh and the ray hits.
constexpr int kLevelLayer = 1;
constexpr int kCapsuleLayer = 2;
constexpr float kPi = 3.14159265358979f;

using WallClock = std::chrono::steady_clock;

// Keeps the fraction of a microsecond. Callers divide by 1000 for milliseconds or multiply by 1000
// for nanoseconds.
double Micros(WallClock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct LevelBox {
    std::string name;
    Vector3 center;
    Vector3 size;
};

// name,center_x,center_y,center_z,size_x,size_y,size_z with a header line.
bool LoadLevel(const std::string& path, std::vector<LevelBox>& boxes) {
    // One bad line rejects the whole file. Boxes read before it stay in the vector, so the result
    // is only usable when this returns true.
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "reference_scene: cannot open %s\n", path.c_str());
        return false;
    }
    std::string line;
    std::getline(in, line);
    int lineNumber = 1;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Blank lines are skipped but still counted, so reported numbers match the file.
        if (line.empty()) continue;
        std::stringstream s(line);
        LevelBox b;
        std::string field;
        float v[6];
        bool ok = static_cast<bool>(std::getline(s, b.name, ','));
        for (int i = 0; i < 6 && ok; ++i) {
            ok = static_cast<bool>(std::getline(s, field, ','));
            if (!ok) break;
            char* end = nullptr;
            v[i] = std::strtof(field.c_str(), &end);
            // strtof leaves end at the start when it reads no number, which catches empty fields
            // and words. It does accept "nan" and "inf", so those need the isfinite test.
            ok = end != field.c_str() && std::isfinite(v[i]);
        }
        // The order matters: v is only filled up to the first failed field, and testing ok first
        // keeps the unset entries from being read.
        if (!ok || v[3] <= 0.0f || v[4] <= 0.0f || v[5] <= 0.0f) {
            std::fprintf(stderr, "reference_scene: %s line %d is not a box\n", path.c_str(), lineNumber);
            return false;
        }
        b.center = {v[0], v[1], v[2]};
        b.size = {v[3], v[4], v[5]};
        boxes.push_back(std::move(b));
    }
    // A file with a header and no boxes counts as a failure too.
    return !boxes.empty();
}

// A seeded source of random floats. Each user in this program has its own seed, 1 to 6, so drawing
// more numbers for one part does not shift the positions another part gets, and runs stay
// comparable.
class Stream {
public:
    explicit Stream(int seed) : random_(seed) {}
    // Scales a draw linearly into the range: 0.25 between -50 and 50 gives -25.
    float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(random_.NextDouble()); }

private:
    SystemRandom random_;
};

// Per-frame samples, stored in place (no allocation while measuring).
class Samples {
public:
    // The room is for exactly kMeasuredFrames values. Adding more would reallocate inside the
    // counted frames and show up as a heap allocation of the scene.
    Samples() { values_.reserve(kMeasuredFrames); }
    void Add(double v) { values_.push_back(v); }
    double Mean() const {
        double s = 0.0;
        for (double v : values_) s += v;
        return values_.empty() ? 0.0 : s / static_cast<double>(values_.size());
    }
    // Sorts a copy, so the samples keep their frame order. The copy allocates, so this belongs
    // after the counted frames. For 1, 2, 3, 10 it gives 2.5 where the mean is 4, which shows how
    // little a single slow frame moves it.
    double Median() const {
        std::vector<double> sorted = values_;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty()) return 0.0;
        const std::size_t n = sorted.size();
        return n % 2 == 1 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    }

private:
    std::vector<double> values_;
};

// A ground point: the mesh point nearest a random (x, 0, z), below the box tops.
bool GroundPoint(Stream& random, Vector3& out) {
    // A draw fails when no mesh lies within kNearestSearch or the nearest point is too high. After
    // 100 failures the method gives up and leaves out untouched.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const Vector3 p{random.Uniform(-50.0f, 50.0f), 0.0f, random.Uniform(-50.0f, 50.0f)};
        NavMeshHit hit;
        if (NavMesh::SamplePosition(p, hit, kNearestSearch) && hit.position.y < kGroundMaxY) {
            out = hit.position;
            return true;
        }
    }
    return false;
}

// A ground point with a complete path to the mesh point nearest the middle.
bool ConnectedGroundPoint(Stream& random, Vector3 middle, NavMeshPath& scratch, Vector3& out) {
    // Points that all reach the same middle can normally reach one another through it, which is
    // what makes them good starts and path ends. out is overwritten on every attempt, so it means
    // nothing when the result is false. On success scratch holds the path to the middle.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!GroundPoint(random, out)) return false;
        // The return value alone does not settle it: a path that stops short of the middle must
        // not pass, hence the status test.
        if (NavMesh::CalculatePath(out, middle, scratch) && scratch.status() == NavMeshPathStatus::PathComplete)
            return true;
    }
    return false;
}

// One instance is shared by reference between main and the three systems. They add to it only
// while measuring is true, so spawning and warm-up leave no trace in the totals.
struct Counters {
    long long pathQueries = 0;
    long long arrivals = 0;
    long long goalFailures = 0;
    double metresWalked = 0.0;
    long long capsuleContacts = 0;
    long long rays = 0;
    long long rayHits = 0;
    bool measuring = false;
};

// Plain path following on the navigation query: each frame an agent walks 3.5 * dt metres
// along its path's corners; at the last corner it drops the rest and picks a new goal.
class AgentWalkers final : public System {
public:
    AgentWalkers(Counters& counters, Vector3 middle) : counters_(counters), random_(1), middle_(middle) {
        agents_.resize(kAgents);
    }

    // Needs a built navigation mesh. It fails only when no connected start is found; an agent left
    // without a goal does not fail it, because Walk asks for a new goal on the next frame.
    bool Spawn() {
        for (Agent& a : agents_) {
            if (!ConnectedGroundPoint(random_, middle_, scratch_, a.position)) return false;
            PickGoal(a);
        }
        return true;
    }

    void Run(FramePhase) override {
        const WallClock::time_point start = WallClock::now();
        for (Agent& a : agents_) Walk(a);
        last = Micros(WallClock::now() - start);
    }

    // Microseconds of the latest run only, overwritten each time, so main has to read it after
    // every World::Step.
    double last = 0.0;

private:
    struct Agent {
        Vector3 position;
        NavMeshPath path;
        int next = 0;  // corner walked toward
        bool hasGoal = false;
    };

    // Makes up to ten tries, each counted as a path query once a ground point is found. The path
    // status is not looked at, so a path that ends short of the goal is accepted and walked to its
    // last corner.
    void PickGoal(Agent& a) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            Vector3 goal;
            if (!GroundPoint(random_, goal)) continue;
            if (counters_.measuring) ++counters_.pathQueries;
            if (NavMesh::CalculatePath(a.position, goal, a.path) && a.path.cornerCount() > 0) {
                // Walking starts toward corner 1, as corner 0 is the start of the path. With a
                // single corner, the next Walk finds next past the end and counts an arrival at
                // once.
                a.next = 1;
                a.hasGoal = true;
                return;
            }
        }
        a.hasGoal = false;
        if (counters_.measuring) ++counters_.goalFailures;
    }

    void Walk(Agent& a) {
        if (!a.hasGoal) {
            PickGoal(a);
            return;
        }
        float left = kAgentSpeed * kDt;
        // These are the corners of the current path, and PickGoal refills that path. Walk
        // therefore returns after each PickGoal and must not read corners again.
        const auto corners = a.path.corners();
        while (left > 0.0f) {
            if (a.next >= static_cast<int>(corners.size())) {
                if (counters_.measuring) ++counters_.arrivals;
                PickGoal(a);
                return;
            }
            const Vector3 target = corners[static_cast<std::size_t>(a.next)];
            const float d = Vector3::Distance(a.position, target);
            // One step can pass several corners. With 0.0546875 m left and a corner 0.02 m away,
            // the agent lands on it and spends the other 0.0346875 m toward the next. The test
            // also takes d = 0 for repeated corners, so the division below never sees zero.
            if (d <= left) {
                a.position = target;
                left -= d;
                if (counters_.measuring) counters_.metresWalked += d;
                ++a.next;
            } else {
                a.position = a.position + (target - a.position) * (left / d);
                if (counters_.measuring) counters_.metresWalked += left;
                left = 0.0f;
            }
        }
        // Catches the case where the last corner used up the step exactly: left is then 0 and the
        // loop ends before its own arrival check can run.
        if (a.next >= static_cast<int>(corners.size())) {
            if (counters_.measuring) ++counters_.arrivals;
            PickGoal(a);
        }
    }

    Counters& counters_;
    Stream random_;
    Vector3 middle_;
    NavMeshPath scratch_;
    std::vector<Agent> agents_;
};

// Kinematic capsules sliding through the level at 3 m/s, turning at every contact.
class CapsuleMovers final : public System {
public:
    explicit CapsuleMovers(Counters& counters) : counters_(counters), random_(3) {}

    bool Spawn(Vector3 middle) {
        NavMeshPath scratch;
        for (int i = 0; i < kCapsules; ++i) {
            Vector3 p;
            if (!ConnectedGroundPoint(random_, middle, scratch, p)) return false;
            GameObject& go = GameObject::Create("Capsule");
            go.SetLayer(kCapsuleLayer);
            // Only x and z come from the mesh. A capsule 1.8 m tall centred at y = 1 has its lower
            // end at 0.1, just clear of a floor at height 0.
            go.transform().SetPosition({p.x, 1.0f, p.z});
            CapsuleCollider& c = go.AddComponent<CapsuleCollider>();
            c.SetRadius(0.4f);
            c.SetHeight(1.8f);
            Rigidbody& body = go.AddComponent<Rigidbody>();
            // Run places the capsule through its transform, so the simulation must not push it or
            // pull it down.
            body.SetIsKinematic(true);
            body.SetUseGravity(false);
            Mover m;
            // The mover keeps plain pointers into the game object, so the object has to live as
            // long as this system runs.
            m.transform = &go.transform();
            m.body = &body;
            m.velocity = RandomHeading();
            movers_.push_back(m);
        }
        return true;
    }

    void Run(FramePhase) override {
        const WallClock::time_point start = WallClock::now();
        for (Mover& m : movers_) {
            CapsuleMove move;
            move.center = m.transform->position();
            move.radius = 0.4f;
            move.height = 1.8f;
            move.motion = m.velocity * kDt;
            move.mask = LayerMask::Layer(kLevelLayer) | LayerMask::Layer(kCapsuleLayer);
            move.maxSlides = 4;
            // The mask includes the capsules' own layer so that they block one another. Without
            // this line a capsule would also meet its own collider.
            move.ignoreBody = m.body;
            const CapsuleMoveResult r = Physics::CapsuleMoveAndSlide(move);
            m.transform->SetPosition(r.position);
            if (r.contactCount > 0) {
                // Counts runs that had a contact, not single contacts: three touches in one move
                // add 1.
                if (counters_.measuring) ++counters_.capsuleContacts;
                m.velocity = RandomHeading();
            }
            // Comes after the contact turn so that it has the last word near the rim. At (49.5, 1,
            // 0) the velocity becomes (-3, 0, 0), straight back to the middle, whatever heading
            // was just drawn.
            if (std::abs(r.position.x) > 49.0f || std::abs(r.position.z) > 49.0f)
                m.velocity = Vector3(-r.position.x, 0.0f, -r.position.z).normalized() * kCapsuleSpeed;
        }
        last = Micros(WallClock::now() - start);
    }

    double last = 0.0;

private:
    struct Mover {
        Transform* transform;
        const Rigidbody* body;
        Vector3 velocity;
    };
    // The heading is flat, so a capsule's own motion never has a vertical part. Each contact takes
    // one more number from the stream.
    Vector3 RandomHeading() {
        const float a = random_.Uniform(0.0f, 2.0f * kPi);
        return Vector3(std::cos(a), 0.0f, std::sin(a)) * kCapsuleSpeed;
    }

    Counters& counters_;
    Stream random_;
    std::vector<Mover> movers_;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

// 100 rays a frame from a fixed pool, nearest hit on the level's layer.
class RayCasters final : public System {
public:
    // All drawing and trigonometry happens here, so the timed Run is left with little besides the
    // casts.
    explicit RayCasters(Counters& counters) : counters_(counters) {
        Stream random(2);
        pool.reserve(kRayPool);
        for (int i = 0; i < kRayPool; ++i) {
            const float x = random.Uniform(-50.0f, 50.0f);
            const float z = random.Uniform(-50.0f, 50.0f);
            const float a = random.Uniform(0.0f, 2.0f * kPi);
            pool.push_back({{x, 1.5f, z}, {std::cos(a), 0.0f, std::sin(a)}});
        }
    }

    void Run(FramePhase) override {
        const WallClock::time_point start = WallClock::now();
        ++frame_;
        RaycastHit hit;
        for (int i = 0; i < kRaysPerFrame; ++i) {
            // The first run has frame_ = 1 and takes rays 0 to 99. Run 1,001 starts at 100,000,
            // which wraps to ray 0.
            const Ray& r = pool[static_cast<std::size_t>(((frame_ - 1) * kRaysPerFrame + i) % kRayPool)];
            const bool struck = Physics::Raycast(r.origin, r.direction, hit, kRayLength, LayerMask::Layer(kLevelLayer),
                                                 QueryTriggerInteraction::Ignore);
            if (counters_.measuring) {
                ++counters_.rays;
                if (struck) ++counters_.rayHits;
            }
        }
        last = Micros(WallClock::now() - start);
    }

    double last = 0.0;
    std::vector<Ray> pool;

private:
    Counters& counters_;
    long long frame_ = 0;
};

// The highest resident size the process has reached so far, not the current one. Linux gives
// ru_maxrss in kibibytes, so dividing by 1024 yields MiB.
double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string levelPath =
        argc > 1 ? argv[1] : (std::filesystem::path(__FILE__).parent_path() / "data" / "peer-level.csv").string();
    std::vector<LevelBox> boxes;
    if (!LoadLevel(levelPath, boxes)) return 1;

    World world;
    // Frame and fixed step get the same length, so the capsules and rays in the fixed step keep
    // pace with the agents, and one reading of last per frame fits one run.
    world.clock().SetFrameTime(kDt);
    world.clock().SetFixedDeltaTime(kDt);

    GameObject& level = GameObject::Create("Level");
    for (const LevelBox& b : boxes) {
        GameObject& go = GameObject::Create(b.name, level);
        go.SetLayer(kLevelLayer);
        go.transform().SetPosition(b.center);
        go.AddComponent<BoxCollider>().SetSize(b.size);
    }
    NavMeshSurface& surface = level.AddComponent<NavMeshSurface>();
    // A reference, so the edits below reach the surface directly. They have to come before
    // BuildNavMesh.
    NavMeshBuildSettings& s = surface.buildSettings();
    // Radius and height equal those of the moving capsules, so a spawn point on the mesh has room
    // for one.
    s.agentRadius = 0.4f;
    s.agentHeight = 1.8f;
    s.agentClimb = 0.9f;
    s.agentSlope = 45.0f;
    s.cellSize = 0.2f;
    s.cellHeight = 0.2f;
    s.minRegionArea = 64;
    s.mergeRegionArea = 400;
    s.maxEdgeLength = 60;
    s.maxSimplificationError = 1.3f;
    s.maxVertsPerPoly = 6;
    s.detailSampleDistance = 1.2f;
    s.detailSampleMaxError = 0.2f;
    s.partition = NavMeshPartition::Watershed;
    surface.SetLayerMask(LayerMask::Layer(kLevelLayer));
    surface.SetUseGeometry(NavMeshCollectGeometry::PhysicsColliders);

    const WallClock::time_point buildStart = WallClock::now();
    if (!surface.BuildNavMesh()) {
        std::fprintf(stderr, "reference_scene: the navigation mesh did not build\n");
        return 1;
    }
    const double buildMs = Micros(WallClock::now() - buildStart) / 1000.0;
    const NavMeshData::Counts counts = surface.navMeshData()->counts();

    // Beside the one-tile build the scene asks for, the engine's fast path on the same
    // triangles: 64-cell tiles built on the worker pool, with the watershed partition and
    // with the cheaper layer partition, then that mesh read back from a mesh cache. The
    // scene below runs on the one-tile mesh.
    TriangleSoup soup;
    // Done before the clock starts, so the two tiled timings cover the builder alone.
    surface.CollectSources(soup);
    NavMeshBuildSettings tiledSettings = s;
    // 64 cells of 0.2 m make a tile 12.8 m wide.
    tiledSettings.tileSize = 64;
    NavMeshBuildSettings fastSettings = tiledSettings;
    fastSettings.partition = NavMeshPartition::Layers;
    WallClock::time_point fastStart = WallClock::now();
    const std::unique_ptr<NavMeshData> tiled = NavMeshBuilder::Build(soup.geometry(), tiledSettings);
    const double tiledMs = Micros(WallClock::now() - fastStart) / 1000.0;
    fastStart = WallClock::now();
    const std::unique_ptr<NavMeshData> fast = NavMeshBuilder::Build(soup.geometry(), fastSettings);
    const double fastMs = Micros(WallClock::now() - fastStart) / 1000.0;
    if (!tiled || !fast) {
        std::fprintf(stderr, "reference_scene: the tiled navigation mesh did not build\n");
        return 1;
    }
    // The process id in the name keeps two runs at the same time out of each other's cache.
    const std::filesystem::path cacheDir =
        std::filesystem::temp_directory_path() / ("vellmark-bench-reference-" + std::to_string(::getpid()));
    const NavMeshCache cache(cacheDir.string());
    cache.Store(soup.geometry(), fastSettings, *fast);
    // Restarted after Store, so the warm figure is the load alone.
    fastStart = WallClock::now();
    const std::unique_ptr<NavMeshData> cached = cache.Load(soup.geometry(), fastSettings);
    const double cachedMs = Micros(WallClock::now() - fastStart) / 1000.0;
    std::error_code removeError;
    // Runs before the check below so that the failure exit leaves no directory behind either. The
    // error code form keeps a failed removal from throwing.
    std::filesystem::remove_all(cacheDir, removeError);
    // A load that succeeds is not enough: the tiles must match byte for byte, or the warm time
    // would belong to a different mesh.
    if (!cached || NavMeshCache::TileBytes(*cached) != NavMeshCache::TileBytes(*fast)) {
        std::fprintf(stderr, "reference_scene: the cached mesh is not the mesh that was kept\n");
        return 1;
    }

    NavMeshHit middleHit;
    if (!NavMesh::SamplePosition(Vector3::zero(), middleHit, kNearestSearch)) {
        std::fprintf(stderr, "reference_scene: no mesh near the middle\n");
        return 1;
    }
    const Vector3 middle = middleHit.position;

    // Counters and systems must outlive their use by the world, which is handed plain pointers.
    // Spawning comes after the mesh build because every spawn point is sampled from the mesh.
    Counters counters;
    AgentWalkers agents(counters, middle);
    CapsuleMovers capsules(counters);
    RayCasters rays(counters);
    if (!agents.Spawn() || !capsules.Spawn(middle)) {
        std::fprintf(stderr, "reference_scene: no connected ground point to spawn on\n");
        return 1;
    }
    world.AddSystem(FramePhase::Navigation, &agents);
    world.AddSystem(FramePhase::FixedStep, &capsules);
    world.AddSystem(FramePhase::FixedStep, &rays);

    for (int f = 0; f < kWarmupFrames; ++f) world.Step();

    // Built before the allocation count is read, so their reserved storage is not charged to the
    // frames.
    Samples work, agentWork, capsuleWork, rayWork, frames;
    counters.measuring = true;
    const unsigned long long allocationsBefore = static_cast<unsigned long long>(counting::Allocations());
    for (int f = 0; f < kMeasuredFrames; ++f) {
        const WallClock::time_point start = WallClock::now();
        world.Step();
        frames.Add(Micros(WallClock::now() - start));
        agentWork.Add(agents.last);
        capsuleWork.Add(capsules.last);
        rayWork.Add(rays.last);
        // The sum of the three systems only. The whole-frame samples also contain what the engine
        // does around them.
        work.Add(agents.last + capsules.last + rays.last);
    }
    const unsigned long long frameAllocations = static_cast<unsigned long long>(counting::Allocations()) - allocationsBefore;
    counters.measuring = false;

    // One ray in a tight loop over the pool.
    RaycastHit hit;
    // Adding up the results gives the loop a value that is printed later, so the casts cannot be
    // optimised away as unused.
    long long loopHits = 0;
    const WallClock::time_point rayStart = WallClock::now();
    for (const Ray& r : rays.pool)
        loopHits += Physics::Raycast(r.origin, r.direction, hit, kRayLength, LayerMask::Layer(kLevelLayer),
                                     QueryTriggerInteraction::Ignore);
    // For example, 5,000 us over the 100,000 rays is 50 ns a ray.
    const double rayNs = Micros(WallClock::now() - rayStart) * 1000.0 / kRayPool;

    // One path query over 1,000 pairs of connected ground points.
    Stream pairRandom(4);
    NavMeshPath path;
    std::vector<std::pair<Vector3, Vector3>> pairs;
    // Ends with fewer than 1,000 pairs if no connected point can be found, which is why the report
    // prints the actual number.
    while (pairs.size() < 1000) {
        Vector3 a, b;
        if (!ConnectedGroundPoint(pairRandom, middle, path, a) || !ConnectedGroundPoint(pairRandom, middle, path, b))
            break;
        if (NavMesh::CalculatePath(a, b, path) && path.status() == NavMeshPathStatus::PathComplete) pairs.emplace_back(a, b);
    }
    double pathLength = 0.0;
    const WallClock::time_point pathStart = WallClock::now();
    for (const auto& [a, b] : pairs) {
        NavMesh::CalculatePath(a, b, path);
        pathLength += path.Length();
    }
    const double pathUs = Micros(WallClock::now() - pathStart) / static_cast<double>(pairs.size());
    // The same pairs on the fast path's meshes.
    auto pairsOn = [&](const NavMeshData& data, double& length) {
        // Queries the given mesh directly, as the static NavMesh calls answer from the scene's
        // one-tile mesh. The shared path variable is overwritten.
        NavMeshQuery query(data);
        int complete = 0;
        length = 0.0;
        for (const auto& [a, b] : pairs)
            if (query.CalculatePath(a, b, NavigationWorld::kQueryHalfExtents, path) == NavMeshPathStatus::PathComplete) {
                ++complete;
                length += path.Length();
            }
        // The mean covers complete paths only, and stays 0 when there are none.
        if (complete > 0) length /= complete;
        return complete;
    };
    double tiledLength = 0.0, fastLength = 0.0;
    const int tiledComplete = pairsOn(*tiled, tiledLength);
    const int fastComplete = pairsOn(*fast, fastLength);

    // One nearest-point query.
    Stream nearRandom(5);
    std::vector<Vector3> points;
    points.reserve(100000);
    for (int i = 0; i < 100000; ++i) points.emplace_back(nearRandom.Uniform(-50.0f, 50.0f), 0.0f, nearRandom.Uniform(-50.0f, 50.0f));
    int nearFound = 0;
    const WallClock::time_point nearStart = WallClock::now();
    // middleHit serves as scratch here. That is harmless because middle was copied from it
    // earlier.
    for (const Vector3& p : points) nearFound += NavMesh::SamplePosition(p, middleHit, kNearestSearch);
    const double nearUs = Micros(WallClock::now() - nearStart) / static_cast<double>(points.size());

    // Beyond the reference scene: the same number of the engine's own agents (steering,
    // braking, corridor upkeep) walking between ground points, the rest of the scene stopped.
    world.RemoveSystem(FramePhase::Navigation, &agents);
    world.RemoveSystem(FramePhase::FixedStep, &capsules);
    world.RemoveSystem(FramePhase::FixedStep, &rays);
    Stream agentRandom(6);
    std::vector<NavMeshAgent*> walkers;
    for (int i = 0; i < kAgents; ++i) {
        Vector3 p;
        // Running out of points is not an error at this stage: the run goes on with fewer agents,
        // and the report gives their number.
        if (!ConnectedGroundPoint(agentRandom, middle, path, p)) break;
        GameObject& go = GameObject::Create("Agent");
        go.transform().SetPosition(p);
        NavMeshAgent& a = go.AddComponent<NavMeshAgent>();
        a.SetStoppingDistance(0.1f);
        walkers.push_back(&a);
    }
    long long agentGoals = 0;
    auto sendOn = [&](NavMeshAgent& a) {
        Vector3 goal;
        // An agent with a path keeps it until it is within its stopping distance of 0.1 m. One
        // without a path gets a goal at once, and if that fails it is asked again next frame.
        if (a.hasPath() && a.remainingDistance() > a.stoppingDistance()) return;
        if (GroundPoint(agentRandom, goal) && a.SetDestination(goal)) ++agentGoals;
    };
    for (int f = 0; f < kWarmupFrames; ++f) {
        for (NavMeshAgent* a : walkers) sendOn(*a);
        world.Step();
    }
    // Drops the goals set during warm-up so that the count matches the measured frames.
    agentGoals = 0;
    Samples agentFrames;
    const unsigned long long agentAllocationsBefore = static_cast<unsigned long long>(counting::Allocations());
    for (int f = 0; f < kMeasuredFrames; ++f) {
        // The clock starts before sendOn, so choosing goals and setting destinations is part of
        // the reported frame time.
        const WallClock::time_point start = WallClock::now();
        for (NavMeshAgent* a : walkers) sendOn(*a);
        world.Step();
        agentFrames.Add(Micros(WallClock::now() - start));
    }
    const unsigned long long agentAllocations = static_cast<unsigned long long>(counting::Allocations()) - agentAllocationsBefore;

    std::printf("Reference frame scene: %zu boxes, %d agents, %d capsules, %d rays a frame\n", boxes.size(), kAgents,
                kCapsules, kRaysPerFrame);
    std::printf("  %d warm-up frames, %d measured frames at 1/64 s\n\n", kWarmupFrames, kMeasuredFrames);
    std::printf("navmesh build            %9.2f ms  (%d polygons, %d vertices; detail %d vertices, %d triangles)\n",
                buildMs, counts.polygons, counts.vertices, counts.detailVertices, counts.detailTriangles);
    std::printf("  fast path, 64-cell tiles on the worker pool (%u hardware threads):\n",
                std::thread::hardware_concurrency());
    std::printf("    watershed, cold      %9.2f ms  (%d polygons; %d of %zu pairs complete, mean %.2f m)\n", tiledMs,
                tiled->counts().polygons, tiledComplete, pairs.size(), tiledLength);
    std::printf("    layers, cold         %9.2f ms  (%d polygons; %d of %zu pairs complete, mean %.2f m)\n", fastMs,
                fast->counts().polygons, fastComplete, pairs.size(), fastLength);
    std::printf("    layers, warm (cache) %9.2f ms\n", cachedMs);
    std::printf("per-frame work           mean %8.2f us  median %8.2f us\n", work.Mean(), work.Median());
    std::printf("  agents                 mean %8.2f us  median %8.2f us\n", agentWork.Mean(), agentWork.Median());
    std::printf("  capsules               mean %8.2f us  median %8.2f us\n", capsuleWork.Mean(), capsuleWork.Median());
    std::printf("  rays                   mean %8.2f us  median %8.2f us\n", rayWork.Mean(), rayWork.Median());
    std::printf("whole frame (World::Step) mean %7.2f us  median %8.2f us\n", frames.Mean(), frames.Median());
    std::printf("one ray (tight loop)     %9.1f ns  (%d rays, %lld hits)\n", rayNs, kRayPool, loopHits);
    std::printf("one path query           %9.2f us  (%zu pairs, mean path length %.2f m)\n", pathUs, pairs.size(),
                pairs.empty() ? 0.0 : pathLength / static_cast<double>(pairs.size()));
    std::printf("one nearest-point query  %9.3f us  (%d of %zu found)\n", nearUs, nearFound, points.size());
    std::printf("heap allocations / frame %9.3f  (%llu in %d frames)\n",
                static_cast<double>(frameAllocations) / kMeasuredFrames, frameAllocations, kMeasuredFrames);
    // Covers the whole process up to here, including the extra tiled meshes, the cache round trip
    // and the query pools, not just the running scene.
    std::printf("peak resident memory     %9.1f MiB\n\n", PeakRssMiB());
    // Figures to check that the scene really ran. Twenty agents at 0.0546875 m for 2,000 frames
    // can walk about 2,187.5 m at most; arrivals and failed goals cost some of it, so a total far
    // below that means agents stood still.
    std::printf("sanity: path queries %lld, arrivals %lld, goal failures %lld, metres walked %.1f,\n"
                "        capsule contacts %lld, ray hit fraction %.3f\n",
                counters.pathQueries, counters.arrivals, counters.goalFailures, counters.metresWalked,
                counters.capsuleContacts,
                counters.rays > 0 ? static_cast<double>(counters.rayHits) / static_cast<double>(counters.rays) : 0.0);
    std::printf("\nengine agents: %zu NavMeshAgents, frame incl. re-planning mean %.2f us median %.2f us,\n"
                "        %lld destinations set, heap allocations / frame %.3f\n",
                walkers.size(), agentFrames.Mean(), agentFrames.Median(), agentGoals,
                static_cast<double>(agentAllocations) / kMeasuredFrames);
    return 0;
}
