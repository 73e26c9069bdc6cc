// Bringing each authored level up in the game scene: the game manager's seven
// steps, one frame apart, from the first frame until the HUD coordinator is
// made (level instantiated from its file's data, navigation geometry on, every
// surface's mesh built, scenery and gameplay objects on, player placed). Each
// iteration is a fresh world with the stored level index set to the level.
// BM_LevelInit builds every mesh from nothing (no mesh cache, "cold");
// BM_LevelInitCached finds them in the cache the game keeps in its data folder
// ("warm"). BM_NavMeshBuild is the build alone, cold. BM_LevelInitAsTheGame is the
// cold start with the task executor the headless game installs (worker jobs at the
// next frame, for replays that repeat exactly).
//
//   bench_level_init [--benchmark_filter=...]   (reports ms per level)
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "content/LevelTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshQuery.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadExecutor.h"
#include "engine/platform/TaskExecutor.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/levels/GameLevel.h"

namespace {


bool LevelIsUp() {
    const Vellmark::GameManager* gm = Vellmark::GameManager::instance();
    return gm != nullptr && gm->_isUIInitialized && gm->currentLevel() != nullptr;
}

// A mesh cache folder of the bench's own for one benchmark, empty at its start.
class CacheFolder {
public:
    explicit CacheFolder(bool use) {
        if (!use) return;
        path_ = std::filesystem::path(engine::Application::persistentDataPath()) / "navmesh";
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        vellmark::content::SetNavMeshCacheFolder(path_.string());
    }
    ~CacheFolder() { vellmark::content::SetNavMeshCacheFolder(""); }

private:
    std::filesystem::path path_;
};

void LevelInit(benchmark::State& state, bool cached) {
    const int index = static_cast<int>(state.range(0));
    engine::LogCapture log;  // the game's log stays out of the report
    CacheFolder cache(cached);
    if (cached) {
        // Fills the cache: the first time the level comes up it builds and keeps its meshes.
        auto world = std::make_unique<engine::World>();
        engine::PlayerPrefs::SetInt("currentLevel", index);
        vellmark::content::BuildGameScene();
        for (int f = 0; f < 64 && !LevelIsUp(); ++f) world->Step();
    }
    int frames = 0;
    int polygons = 0;
    for (auto _ : state) {
        auto world = std::make_unique<engine::World>();
        engine::PlayerPrefs::SetInt("currentLevel", index);
        const auto start = std::chrono::steady_clock::now();
        vellmark::content::BuildGameScene();
        frames = 0;
        while (!LevelIsUp() && frames < 64) {
            world->Step();
            ++frames;
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!LevelIsUp()) {
            state.SkipWithError("the level did not come up");
            break;
        }
        // What the level's agents walk on, to show a cached start gives the same meshes.
        polygons = 0;
        if (auto* nav = world->FindService<engine::NavigationWorld>())
            for (int id = 1; id <= nav->meshesAdded(); ++id)
                if (engine::NavMeshQuery* q = nav->FindMesh(id)) polygons += q->data().counts().polygons;
        world.reset();
    }
    state.counters["frames"] = frames;
    state.counters["polygons"] = polygons;
    state.counters["errors"] = log.Count(engine::LogLevel::Error);
    // A kept mesh the cache refuses is warned about and built again: a warm start that is cold.
    state.counters["warnings"] = log.Count(engine::LogLevel::Warning);
    for (const auto& e : log.entries())
        if (e.level == engine::LogLevel::Error) {
            state.SetLabel("first error: " + e.message);
            break;
        }
}

void BM_LevelInit(benchmark::State& state) { LevelInit(state, false); }
void BM_LevelInitAsTheGame(benchmark::State& state) {
    engine::MainThreadExecutor headless;
    engine::ScopedTaskExecutor asTheGame(headless);
    LevelInit(state, false);
}
void BM_LevelInitCached(benchmark::State& state) { LevelInit(state, true); }

// The share of step 3: building the level's navigation meshes alone.
void BM_NavMeshBuild(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    engine::LogCapture log;
    engine::World world;
    const auto& levels = vellmark::content::LevelTemplates();
    auto* level = engine::Instantiate<Vellmark::GameLevel>(levels[static_cast<std::size_t>(index)]);
    if (level == nullptr) {
        state.SkipWithError("the level did not instantiate");
        return;
    }
    level->NavMesh->SetActive(true);
    for (auto _ : state)
        for (auto& surface : level->navMeshSurfaces)
            if (!surface->BuildNavMesh()) state.SkipWithError("a surface did not build");
}

}  // namespace

BENCHMARK(BM_NavMeshBuild)->DenseRange(0, vellmark::content::kLevelCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelInit)->DenseRange(0, vellmark::content::kLevelCount - 1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelInitAsTheGame)->DenseRange(0, vellmark::content::kLevelCount - 1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelInitCached)->DenseRange(0, vellmark::content::kLevelCount - 1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // A store of its own, so the bench never touches a player's progress.
    const auto dir = std::filesystem::temp_directory_path() / ("vellmark-bench-level-init-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::PlayerPrefs::ReopenIn(dir.string());
    engine::Application::SetPersistentDataPath(dir.string());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
