// The golden replay: one authored level played for a few thousand frames with
// everything that moves moving (enemies walking the navigation mesh, crates
// falling and kicked about by physics, a walker driven by its animator's root
// motion, a marker carried by tweens, all steered by timed routines and
// seeded randomness), hashing every transform every frame. The engine
// promises that the same inputs give the same frames: the run is made twice
// in one process and compared, and against hashes pinned below.
//
// When behaviour changes on purpose (a new navigation build, a physics fix),
// the pinned hashes move. Print the new table with
//   VELLMARK_PRINT_REPLAY_HASHES=1 ./build/dev/tests/test_scenarios --gtest_filter='GoldenReplay*'
// and paste it over kPinned, saying in the commit why the frames changed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/TransformTweens.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/Location.h"
#include "support/WorldFixture.h"

namespace {

using engine::Random;
using engine::Vector3;

constexpr int kLevel = 7;
constexpr int kFrames = 3000;
constexpr int kCheckpointEvery = 500;
// 3000 / 500 gives 6 checkpoints, the size of kPinned. Keep kFrames a multiple of
// kCheckpointEvery: frames after the last full interval would be hashed but fall under no
// checkpoint.
constexpr int kCheckpoints = kFrames / kCheckpointEvery;
constexpr int kCrates = 16;
// Replay seeds with this before the level loads. All the draws below then follow one sequence, so
// adding, removing or moving a single Random call shifts the values after it and moves the pinned
// hashes.
constexpr std::uint32_t kReplaySeed = 1357;

// Cumulative hash after frames 500, 1000, ... 3000, on x86-64.
constexpr std::array<std::uint64_t, kCheckpoints> kPinned{
    0x8c48581967297bf4ull, 0x6100b096b0f0c1aaull, 0x41ac61e8081f804bull,
    0x7d19dc1f95654c89ull, 0x48a7c45adc54b519ull, 0x8c29846ddb4470bfull,
};

// FNV-1a over the bytes of every float of every transform.
class TransformHash {
public:
    // Hashes the exact bit pattern, so even 0.0f and -0.0f count as different. The shifts feed the
    // low byte first whatever the machine's byte order: 1.0f is 0x3f800000 and goes in as 00, 00,
    // 80, 3f.
    void Add(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            value_ ^= (bits >> (8 * i)) & 0xffu;
            value_ *= 0x100000001b3ull;
        }
    }
    void Add(Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    std::uint64_t value() const { return value_; }

private:
    // The FNV-1a 64-bit starting value. Nothing resets it during a run, so a checkpoint covers all
    // the frames before it, and one differing frame carries on into the later checkpoints.
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// Where things are sent: the level's cover spots, walk targets and hiding spots.
std::vector<Vector3> Destinations(const Vellmark::GameLevel& level) {
    // The order matters as much as the content, since Pick draws an index into this list. Empty
    // references are skipped, repeated positions are kept, and the result may be empty, which the
    // caller has to check.
    std::vector<Vector3> points;
    for (const auto& location : level.locations) {
        if (!location) continue;
        if (location->moveLocation) points.push_back(location->moveLocation->position());
        for (const auto& spot : location->enemyHideLocations)
            if (spot) points.push_back(spot->position());
    }
    return points;
}

Vector3 Pick(const std::vector<Vector3>& points) {
    // Needs a non-empty list and uses up one draw. It relies on the integer Range leaving out its
    // upper bound: with 5 points the index runs from 0 to 4.
    return points[static_cast<std::size_t>(Random::Range(0, static_cast<int>(points.size())))];
}

// An enemy walking its agent from one seeded destination to the next.
class ReplayPatrol : public engine::MonoBehaviour {
public:
    // Borrowed from the fixture's points_, not owned. SetInMotion sets it right after adding the
    // component, before Walk reads it.
    const std::vector<Vector3>* points = nullptr;
    void Start() override {
        if (auto* agent = GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(true);
        StartCoroutine(Walk());
    }

private:
    engine::Routine Walk() {
        for (;;) {
            // The next destination comes when the wait ends, whether or not the agent has arrived,
            // so paths are also changed midway. Without an agent no destination is drawn, but the
            // wait still is.
            if (auto* agent = GetComponent<engine::NavMeshAgent>()) agent->SetDestination(Pick(*points));
            co_await engine::WaitForSeconds(Random::Range(1.0f, 3.5f));
        }
    }
};

// Kicks a seeded crate now and then.
class ReplayKicker : public engine::MonoBehaviour {
public:
    // SetInMotion fills this after adding the component. It must hold at least one entry by the
    // time Kick first draws an index.
    std::vector<engine::Ref<engine::Rigidbody>> crates;
    void Start() override { StartCoroutine(Kick()); }

private:
    engine::Routine Kick() {
        for (;;) {
            // Waiting first keeps the first kick at least half a second away, which leaves the
            // crate list time to be filled.
            co_await engine::WaitForSeconds(Random::Range(0.5f, 1.5f));
            auto& body = crates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(crates.size())))];
            if (body) {
                Vector3 push = Random::onUnitSphere() * Random::Range(2.0f, 6.0f);
                // Turns a downward push upward and adds a minimum lift, so a kick never presses a
                // crate into the floor: a y of -2 becomes 5.
                push.y = std::abs(push.y) + 3.0f;
                body->AddForce(push, engine::ForceMode::Impulse);
                body->AddTorque(Random::insideUnitSphere() * 2.0f, engine::ForceMode::Impulse);
            }
        }
    }
};

// Switches the walker's animator between standing and walking.
class ReplayWalker : public engine::MonoBehaviour {
public:
    void Start() override { StartCoroutine(Toggle()); }

private:
    engine::Routine Toggle() {
        for (;;) {
            if (auto* animator = GetComponent<engine::Animator>())
                animator->SetBool("isMoving", !animator->GetBool("isMoving"));
            // The shortest wait, 0.5 s, is twice the 0.25 s transitions in kWalkerController, so
            // one blend can finish before the parameter flips again.
            co_await engine::WaitForSeconds(Random::Range(0.5f, 2.0f));
        }
    }
};

// A marker carried from one destination to the next by tweens.
class ReplayMarker : public engine::MonoBehaviour {
public:
    const std::vector<Vector3>* points = nullptr;
    void Start() override { StartCoroutine(Carry()); }

private:
    engine::Routine Carry() {
        for (;;) {
            // One duration shared by the move, the turn and the scaling, so the three tweens of a
            // round end together.
            const float seconds = Random::Range(0.6f, 2.0f);
            engine::DOMove(transform(), Pick(*points) + Vector3(0, 2, 0), seconds).SetEase(engine::Ease::InOutSine);
            engine::DORotate(transform(), Vector3(0, Random::Range(-180.0f, 180.0f), 0), seconds);
            engine::DOScale(transform(), Random::Range(0.5f, 1.5f), seconds);
            // Waits for at least the length of the tweens, so a new round doesn't start while the
            // last is still running: tweens of 1.2 s are followed by the next ones after 1.2 to
            // 1.7 s.
            co_await engine::WaitForSeconds(seconds + Random::Range(0.0f, 0.5f));
        }
    }
};

// Only Walk has root motion, so the walker moves in that state and stands in Idle. The parameter
// name has to match the string ReplayWalker toggles.
constexpr const char* kWalkerController = R"({
  "parameters": [ {"name": "isMoving", "type": "bool"} ],
  "layers": [ {"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "clip": {"length": 1.0, "loop": true},
     "transitions": [ {"to": "Walk", "duration": 0.25, "conditions": [ {"mode": "If", "parameter": "isMoving"} ]} ]},
    {"name": "Walk", "clip": {"length": 1.0, "loop": true, "rootVelocity": [0, 0, 1.5], "rootAngularSpeed": 40},
     "transitions": [ {"to": "Idle", "duration": 0.25, "conditions": [ {"mode": "IfNot", "parameter": "isMoving"} ]} ]}
  ]} ]
})";

class GoldenReplayTest : public engine::testing::WorldFixture {
protected:
    ~GoldenReplayTest() override {
        // The preferences were last opened inside one of these folders, so they are closed before
        // the folders are deleted.
        engine::PlayerPrefs::Close();
        for (const auto& dir : dirs_) {
            std::error_code ec;
            // The overload with an error code reports a failed removal without throwing, as an
            // exception leaving a destructor would end the process.
            std::filesystem::remove_all(dir, ec);
        }
    }

    // One replay in a fresh world, seeded, over a fresh data folder (nothing
    // cached by an earlier run is found). The cumulative hash at each checkpoint.
    std::array<std::uint64_t, kCheckpoints> Replay() {
        ResetWorld();
        // Seeding follows the reset, so any draws made while the old world is torn down can't
        // shift the sequence of the new run.
        SeedRandom(kReplaySeed);
        // The process id keeps test processes running side by side apart, and the count of folders
        // keeps the replays of one test apart: the first ends in -0, the second in -1.
        const auto dir = std::filesystem::temp_directory_path() /
                         ("vellmark-replay-" + std::to_string(::getpid()) + "-" + std::to_string(dirs_.size()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        dirs_.push_back(dir);
        engine::Application::SetPersistentDataPath(dir.string());
        // Both the data path and the preferences must point to the new folder before the level
        // number is written, and the number must be there before the scene loads and reads it.
        engine::PlayerPrefs::ReopenIn(dir.string());
        engine::PlayerPrefs::SetInt("currentLevel", kLevel);

        vellmark::content::RegisterGameScene();
        engine::SceneManager::LoadScene(vellmark::content::kGameSceneIndex);
        StepFrames(10);  // the level comes up in seven steps, one frame apart
        Vellmark::GameManager* gm = Vellmark::GameManager::instance();
        EXPECT_NE(gm, nullptr);
        Vellmark::GameLevel* level = gm != nullptr ? gm->currentLevel() : nullptr;
        EXPECT_NE(level, nullptr);
        // ASSERT macros can't be used in a function that returns a value, so the EXPECT above
        // records the failure and this leaves with all-zero hashes.
        if (level == nullptr) return {};
        points_ = Destinations(*level);
        EXPECT_GE(points_.size(), 4u);
        if (points_.empty()) return {};
        // Comes after points_ is filled, since the components receive its address and the crates
        // and marker are placed from it.
        SetInMotion(*level);

        // What should move, and where it starts.
        std::vector<std::pair<engine::Ref<engine::GameObject>, Vector3>> movers;
        // Taken before the first hashed frame. It also picks up bodies the level itself brought,
        // not just the crates, so those have to move as well.
        world().ForEachGameObject([&movers](engine::GameObject& go) {
            if (go.GetComponent<ReplayPatrol>() != nullptr || go.GetComponent<engine::Rigidbody>() != nullptr ||
                go.GetComponent<ReplayWalker>() != nullptr || go.GetComponent<ReplayMarker>() != nullptr)
                movers.emplace_back(&go, go.transform().position());
        });

        std::array<std::uint64_t, kCheckpoints> checkpoints{};
        TransformHash hash;
        for (int frame = 1; frame <= kFrames; ++frame) {
            StepFrames(1);
            // The order of the visit goes into the hash along with the values, and objects created
            // or destroyed during the run change it too. Position and rotation are in world space,
            // the scale is local.
            world().ForEachGameObject([&hash](engine::GameObject& go) {
                const engine::Transform& t = go.transform();
                hash.Add(t.position());
                const engine::Quaternion q = t.rotation();
                hash.Add(q.x);
                hash.Add(q.y);
                hash.Add(q.z);
                hash.Add(q.w);
                hash.Add(t.localScale());
            });
            // Frames count from 1, so frame 500 fills index 0 and frame 3000 fills index 5.
            if (frame % kCheckpointEvery == 0) checkpoints[frame / kCheckpointEvery - 1] = hash.value();
        }
        // A hash of a scene standing still would pin little.
        for (const auto& [go, start] : movers) {
            if (!go) {
                ADD_FAILURE() << "a moving object was destroyed";
                continue;
            }
            // Compares the end with the start, not the distance travelled: an object that wandered
            // off and came back to within 0.5 fails here.
            EXPECT_GT((go->transform().position() - start).magnitude(), 0.5f) << go->name() << " did not move";
        }
        return checkpoints;
    }

    // The order of the steps is part of the replay, because they share one random sequence and the
    // objects are created in this order.
    void SetInMotion(Vellmark::GameLevel& level) {
        std::vector<Vellmark::Enemy*> enemies;
        engine::FindObjectsOfType(enemies);
        EXPECT_FALSE(enemies.empty());
        for (Vellmark::Enemy* enemy : enemies) enemy->gameObject().AddComponent<ReplayPatrol>().points = &points_;

        auto& kicker = Create("Replay Kicker").AddComponent<ReplayKicker>();
        for (int i = 0; i < kCrates; ++i) {
            const Vector3 near = Pick(points_);
            auto& crate = Create("Replay Crate " + std::to_string(i));
            crate.transform().SetPosition(near + Vector3(Random::Range(-2.0f, 2.0f), Random::Range(2.0f, 6.0f),
                                                         Random::Range(-2.0f, 2.0f)));
            crate.transform().SetRotation(Random::rotation());
            const float size = Random::Range(0.3f, 0.9f);
            // Crates 0, 4, 8 and 12 are spheres and the other twelve are boxes. Halving the size
            // for the radius makes a sphere as wide as a box of the same size: 0.6 gives a radius
            // of 0.3.
            if (i % 4 == 0) {
                crate.AddComponent<engine::SphereCollider>().SetRadius(size * 0.5f);
            } else {
                crate.AddComponent<engine::BoxCollider>().SetSize(Vector3(size, size, size));
            }
            auto& body = crate.AddComponent<engine::Rigidbody>();
            body.SetMass(Random::Range(1.0f, 5.0f));
            kicker.crates.emplace_back(&body);
        }

        auto controller = engine::AnimatorControllerLoader::FromJson(kWalkerController, "replay_walker.json");
        EXPECT_TRUE(controller) << controller.error();
        auto& walker = Create("Replay Walker");
        walker.transform().SetPosition(level.playerSpawnPoint ? level.playerSpawnPoint->position() : Vector3());
        auto& animator = walker.AddComponent<engine::Animator>(controller.value());
        // Nothing else moves the walker, so without root motion it would stay where it was placed
        // and fail the movement check in Replay.
        animator.SetApplyRootMotion(true);
        walker.AddComponent<ReplayWalker>();

        auto& marker = Create("Replay Marker");
        marker.transform().SetPosition(Pick(points_));
        marker.AddComponent<ReplayMarker>().points = &points_;
    }

private:
    std::vector<std::filesystem::path> dirs_;
    // A member and not a local of Replay, because the patrols and the marker keep pointers to it
    // while the frames are stepped.
    std::vector<Vector3> points_;
};

// Writes the hashes as source text that can replace kPinned as it stands, three to a row. After
// the sixth, the indent of the next row is trimmed again so that the closing brace starts its own
// line.
std::string Table(const std::array<std::uint64_t, kCheckpoints>& hashes) {
    std::string text = "constexpr std::array<std::uint64_t, kCheckpoints> kPinned{\n   ";
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        char item[32];
        std::snprintf(item, sizeof item, " 0x%016" PRIx64 "ull,", hashes[i]);
        text += item;
        if (i % 3 == 2) text += "\n   ";
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + "};";
}

TEST_F(GoldenReplayTest, SameSeedSameLevelGivesTheSameFramesAsPinned) {
    const auto first = Replay();
    const auto second = Replay();
    // Stops at the first checkpoint that differs, as the later ones would differ too. Index 2, for
    // example, means the runs parted by frame 1500.
    for (int i = 0; i < kCheckpoints; ++i)
        ASSERT_EQ(first[static_cast<std::size_t>(i)], second[static_cast<std::size_t>(i)])
            << "two replays of the same seeded run differ from frame " << (i + 1) * kCheckpointEvery
            << " at the latest: something in the frame depends on more than its inputs "
               "(wall-clock time, thread timing, addresses, uninitialised memory)";

    const std::string table = Table(first);
    if (std::getenv("VELLMARK_PRINT_REPLAY_HASHES") != nullptr) std::printf("%s\n", table.c_str());
#if defined(__x86_64__)
    // Checking the first run is enough, since the second was just found equal to it. A mismatch at
    // index 2 is reported as lying between frames 1001 and 1500.
    for (int i = 0; i < kCheckpoints; ++i)
        if (first[static_cast<std::size_t>(i)] != kPinned[static_cast<std::size_t>(i)]) {
            FAIL() << "the replay's transforms first differ from the pinned ones between frame "
                   << i * kCheckpointEvery + 1 << " and frame " << (i + 1) * kCheckpointEvery
                   << ". If behaviour changed on purpose, run\n"
                      "  VELLMARK_PRINT_REPLAY_HASHES=1 ./build/dev/tests/test_scenarios "
                      "--gtest_filter='GoldenReplay*'\n"
                      "and paste the table it prints over kPinned in tests/scenarios/GoldenReplayTest.cpp, "
                      "saying in the commit why the frames changed. This run's table:\n"
                   << table;
        }
#else
    // Reached only after the two runs compared equal, so repeatability is still tested here and
    // just the pinned values are left out.
    GTEST_SKIP() << "no hashes are pinned for this architecture (floating-point results of the libraries "
                    "differ from x86-64); this run's table:\n"
                 << table;
#endif
}

}  // namespace
