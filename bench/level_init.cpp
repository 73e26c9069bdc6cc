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

#include "content/GameConfigurationAsset.h"
#include "content/GameSceneTemplates.h"
#include "content/LevelTemplates.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/AimButtonPanel.h"
#include "gameplay/DangerBar.h"
#include "gameplay/GameManager.h"
#include "gameplay/HealthBar.h"
#include "gameplay/Initializer.h"
#include "gameplay/IntroCamera.h"
#include "gameplay/Joystick.h"
#include "gameplay/levels/GameLevel.h"

namespace {

using vellmark::content::kGameConfigurationPath;

template <class T, class TTransform = engine::RectTransform>
engine::Template Bare(const char* name) {
    return engine::Templates::Register<TTransform>(std::string("bench.") + name,
                                                   [](engine::GameObject& root) { root.AddComponent<T>(); });
}

// The game's configuration with the authored levels; player dependencies the
// content does not provide yet are bare objects with their component.
void RegisterConfiguration() {
    engine::Resources::Register<Vellmark::GameConfiguration>(
        kGameConfigurationPath, std::function<std::unique_ptr<Vellmark::GameConfiguration>()>([] {
            auto c = vellmark::content::MakeGameConfiguration();
            c->_gameLevels = vellmark::content::LevelTemplates();
            if (!c->_canvas1)
                c->_canvas1 = engine::Templates::Register<engine::RectTransform>(
                    "bench.Canvas", [](engine::GameObject& root) { root.AddComponent<engine::Canvas>(); });
            if (!c->_healthBar) c->_healthBar = Bare<HealthBar>("HealthBar");
            if (!c->_uiBloodAnimation) c->_uiBloodAnimation = Bare<engine::Animation>("Blood");
            if (!c->_particleSystemHit) c->_particleSystemHit = Bare<engine::ParticleSystem, engine::Transform>("HitMarker");
            if (!c->_endLocation) c->_endLocation = engine::Templates::Register("bench.End", [](engine::GameObject&) {});
            if (!c->_aimController)
                c->_aimController = engine::Templates::Register("bench.Aim", [](engine::GameObject&) {});
            if (!c->_joystick)
                c->_joystick = engine::Templates::Register<engine::RectTransform>(
                    "bench.Joystick", [](engine::GameObject& root) {
                        auto& stick = root.AddComponent<Grivel::Joystick>();
                        auto& knob = engine::GameObject::Create<engine::RectTransform>("Knob", root);
                        stick.container = static_cast<engine::RectTransform*>(&root.transform());
                        stick.handle = static_cast<engine::RectTransform*>(&knob.transform());
                    });
            if (!c->_dangerBar) c->_dangerBar = Bare<DangerBar>("DangerBar");
            if (!c->_aimButtonPanel) c->_aimButtonPanel = Bare<Vellmark::AimButtonPanel>("AimButtonPanel");
            return c;
        }));
}

void BuildScene(const vellmark::content::GameSceneTemplates& templates) {
    auto& intro = engine::GameObject::Create("IntroCamera");
    intro.AddComponent<engine::Camera>();
    intro.AddComponent<Vellmark::IntroCamera>();
    auto& boot = engine::GameObject::Create("Initializer");
    boot.SetActive(false);
    boot.AddComponent<Vellmark::Initializer>().gameManager = templates.gameManager;
    boot.SetActive(true);
}

bool LevelIsUp() {
    const Vellmark::GameManager* gm = Vellmark::GameManager::instance();
    return gm != nullptr && gm->_isUIInitialized && gm->currentLevel() != nullptr;
}

void BM_LevelInit(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const auto& templates = vellmark::content::RegisterGameSceneTemplates();
    RegisterConfiguration();
    engine::LogCapture log;  // the game's log stays out of the report
    int frames = 0;
    for (auto _ : state) {
        auto world = std::make_unique<engine::World>();
        engine::PlayerPrefs::SetInt("currentLevel", index);
        const auto start = std::chrono::steady_clock::now();
        BuildScene(templates);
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
