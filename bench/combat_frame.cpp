// The fight, headless on the real game scene:
// - BM_BusiestFightFrame: one frame of the level with the most enemies, every
//   enemy awake (each location activated, so the alarms run and the attackers
//   shoot), and an arrow in flight; reports the heap allocations of the
//   steady frames, which must be zero. It measures one minute of fight in
//   frames, not as many frames as fit in a wall-clock budget: how far the
//   fight has gone decides how many shots are in the air, so a faster
//   machine must not measure a later fight.
// - BM_LevelPlayedHeadless: the scripted player plays a level from its start
//   to the win; reports game time over wall time (x real time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <cmath>
#include <vector>

#include "tests/support/CountingAllocator.h"
#include "content/ContentLayers.h"
#include "content/GameScene.h"
#include "content/LevelTemplates.h"
#include "content/StartScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "gameplay/autoplay/LevelOutcomes.h"
#include "gameplay/autoplay/ScriptedPlayer.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/input/AimButtonPanel.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/LevelFile.h"
#include "gameplay/levels/Location.h"
#include "gameplay/player/Player.h"
#include "gameplay/pools/GameItem.h"
#include "gameplay/weapons/Arrow.h"

namespace {

using namespace engine;

// The level with the most enemies.
int BusiestLevel() {
    vellmark::content::ContentLayers::Register();  // the files name their layers
    int best = 0, most = -1;
    for (int i = 0; i < vellmark::content::kLevelCount; ++i) {
        auto level = Vellmark::LevelFile::Load(vellmark::content::LevelFilePath(i));
        if (!level) continue;
        int n = 0;
        for (const auto& l : level.value().locations) n += static_cast<int>(l.enemies.size());
        if (n > most) {
            most = n;
            best = i;
        }
    }
    return best;
}

constexpr const char* kDataDir = "/tmp/vellmark-bench-combat";

void FreshStore() {
    std::filesystem::remove_all(kDataDir);
    std::filesystem::create_directories(kDataDir);
    PlayerPrefs::ReopenIn(kDataDir);
}

void StartGameScene(World& world, int level) {
    vellmark::content::RegisterStartScene();
    vellmark::content::RegisterGameScene();
    PlayerPrefs::SetInt("currentLevel", level);
    SceneManager::LoadScene(vellmark::content::kGameSceneIndex);
    for (int i = 0; i < 16 && (Vellmark::GameManager::instance() == nullptr ||
                               Vellmark::GameManager::instance()->currentLevel() == nullptr);
         ++i)
        world.Step();
    world.StepFrames(8);
}

void BM_BusiestFightFrame(benchmark::State& state) {
    World world;
    FreshStore();
    Random::InitState(7);
    const int levelIndex = BusiestLevel();
    StartGameScene(world, levelIndex);
    Vellmark::GameManager* gm = Vellmark::GameManager::instance();
    Vellmark::Player* player = gm->player.get();
    Vellmark::GameLevel* level = gm->currentLevel();
    int enemies = 0;
    for (auto& l : level->locations) {
        gm->LocationActivated.Raise(l.get());
        enemies += static_cast<int>(l->enemies.size());
    }
    // One long flight in the sky over the level: a slow circle of points.
    player->trajectory.clear();
    const Vector3 centre = level->playerSpawnPoint->position() + Vector3(0, 60, 0);
    for (int i = 0; i < 4000; ++i) {
        const float a = static_cast<float>(i) * 0.01f;
        player->trajectory.push_back(centre + Vector3(20.0f * std::cos(a), 0.0f, 20.0f * std::sin(a)));
    }
    player->arrow = dynamic_cast<Vellmark::Arrow*>(gm->arrowPooler().GetItem());
    player->arrow->gameObject().SetActive(true);
    player->StartCoroutine(player->ArrowFly());
    // The player walks to its first cover (its controls come up there once,
    // not a steady frame), then the alarms and the first shots settle.
    for (int i = 0; i < 64 * 60 && !(gm->aimButtonPanel && gm->aimButtonPanel->gameObject().activeSelf()); ++i)
        world.Step();
    world.StepSeconds(3.0);

    const long long before = counting::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        world.Step();
        ++frames;
    }
    const long long allocations = counting::Allocations() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["level"] = levelIndex;
    state.counters["enemies"] = enemies;
    state.counters["arrow_flying"] = player->arrow && player->arrow->transform().parent() == nullptr ? 1.0 : 0.0;
}
BENCHMARK(BM_BusiestFightFrame)->Unit(benchmark::kMicrosecond)->Iterations(64 * 60);

void BM_LevelPlayedHeadless(benchmark::State& state) {
    const int levelIndex = static_cast<int>(state.range(0));
    double gameSeconds = 0.0, wallSeconds = 0.0;
    int won = 0;
    for (auto _ : state) {
        World world;
        FreshStore();
        Random::InitState(7);
        auto& finger = world.Service<InputSystem>().UseSource<ScriptedInputSource>();
        StartGameScene(world, levelIndex);
        Vellmark::ScriptedPlayer scripted(finger, 1);
        Vellmark::LevelOutcomes outcomes;
        const double start = Time::timeAsDouble();
        const auto wallStart = std::chrono::steady_clock::now();
        for (int i = 0; i < 64 * 300 && outcomes.outcomes().empty(); ++i) {
            scripted.Update();
            world.Step();
            outcomes.Watch();
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        gameSeconds += Time::timeAsDouble() - start;
        if (!outcomes.outcomes().empty() && outcomes.outcomes().back().won) ++won;
    }
    state.counters["x_real_time"] = gameSeconds / wallSeconds;
    state.counters["game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["won"] = won;
}
BENCHMARK(BM_LevelPlayedHeadless)->Arg(0)->Arg(19)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
