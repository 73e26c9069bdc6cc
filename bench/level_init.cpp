// Bringing each authored level up in the game scene: the game manager's seven
// steps, one frame apart, from the first frame until the HUD coordinator is
// made (level instantiated from its file's data, navigation geometry on, every
// surface's mesh built, scenery and gameplay objects on, player placed). Each
// iteration is a fresh world with the stored level index set to the level.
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
#include "engine/navigation/NavMeshSurface.h"
#include "engine/platform/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/levels/GameLevel.h"

namespace {


bool LevelIsUp() {
    const Vellmark::GameManager* gm = Vellmark::GameManager::instance();
    return gm != nullptr && gm->_isUIInitialized && gm->currentLevel() != nullptr;
}

void BM_LevelInit(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    engine::LogCapture log;  // the game's log stays out of the report
    int frames = 0;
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
        world.reset();
    }
    state.counters["frames"] = frames;
    state.counters["errors"] = log.Count(engine::LogLevel::Error);
    for (const auto& e : log.entries())
        if (e.level == engine::LogLevel::Error) {
            state.SetLabel("first error: " + e.message);
            break;
        }
}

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

int main(int argc, char** argv) {
    // A store of its own, so the bench never touches a player's progress.
    const auto dir = std::filesystem::temp_directory_path() / ("vellmark-bench-level-init-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::PlayerPrefs::ReopenIn(dir.string());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
