// The vellmark executable: registers the scenes and runs the game headless
// (or in a window with --window), printing a readable log of what happens.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Autoplay.h"
#include "LevelRun.h"
#include "RunOptions.h"
#include "Scenes.h"
#include "WindowRun.h"
#include "content/LevelTemplates.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadExecutor.h"
#include "engine/platform/TaskExecutor.h"
#include "engine/time/Time.h"

namespace {

// The product's name: it names the default data folder.
constexpr const char* kProductName = "Vellmark";

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", s);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    using engine::Debug;
    engine::Application::SetProductName(kProductName);
    std::string error;
    auto options = vellmark::ParseRunOptions(argc, argv, error);
    if (!options) {
        Debug::LogError("vellmark: " + error);
        std::fprintf(stderr, "%s\n", vellmark::RunOptionsUsage());
        return 2;
    }
    if (options->help) {
        std::printf("%s\n", vellmark::RunOptionsUsage());
        return 0;
    }
    if (options->dataDir) engine::Application::SetPersistentDataPath(*options->dataDir);
    // A data folder that was asked for and cannot be used ends the run: it must not read
    // or write the player's own state instead.
    if (auto data = engine::Application::ResolvePersistentDataPath(); !data) {
        Debug::LogError("vellmark: the data folder asked for cannot be used, stopping: " + data.error());
        return 2;
    }
    if (options->seed) {
        engine::Random::InitState(static_cast<int>(*options->seed));
        Debug::Log("vellmark: random seed " + std::to_string(*options->seed));
    }
    Debug::Log("vellmark: data folder " + engine::Application::persistentDataPath());

    // Headless with a fixed step: background work runs on the main thread at the next frame,
    // so a seed replays exactly, here and on every target (see MainThreadExecutor.h).
    engine::MainThreadExecutor headlessExecutor;
    engine::ScopedTaskExecutor deterministicTasks(headlessExecutor);
    engine::World world;
    world.scenes().sceneLoaded = [](const engine::Scene& scene) {
        Debug::Log("vellmark: scene loaded: " + scene.name + " (build index " + std::to_string(scene.buildIndex) +
                   ") at frame " + std::to_string(engine::Time::frameCount()));
    };
    vellmark::RegisterScenes();
    // Levels keep their navigation meshes under the data folder and come up faster next time.
    vellmark::content::SetNavMeshCacheFolder(engine::Application::persistentDataPath() + "/navmesh");
    if (options->scene && !engine::SceneManager::IsRegistered(*options->scene)) {
        Debug::LogError("vellmark: there is no scene named '" + *options->scene + "'");
        return 2;
    }
    if (options->scene) engine::SceneManager::LoadScene(*options->scene);
    else engine::SceneManager::LoadScene(vellmark::kStartSceneIndex);

    const engine::Clock& clock = world.clock();
    // Follows the level ends: the money of each, and the next button pressed as a person would.
    std::optional<vellmark::LevelRun> levelRun;
    auto done = [&] {
        if (engine::Application::isQuitting()) return true;
        if (levelRun && options->levels) {
            if (levelRun->done()) return true;
            if (!options->seconds && !options->frames) return false;
        }
        if (options->seconds) return clock.time() >= *options->seconds - 1e-9;
        // A window stays open until it is closed, unless told how long to run.
        if (options->window && !options->frames) return false;
        return clock.frameCount() >= options->frames.value_or(vellmark::RunOptions::kDefaultFrames);
    };
    // Headless the scripted player plays unless told not to; in a window, only when asked.
    std::unique_ptr<vellmark::Autoplay> autoplay;
    if (options->window ? options->autoplay : !options->noAutoplay)
        autoplay = std::make_unique<vellmark::Autoplay>(world, options->seed.value_or(1));
    if (autoplay || options->levels) levelRun.emplace(options->levels.value_or(0));
    const std::function<void()> beforeStep = [&] {
        if (autoplay) autoplay->BeforeStep();
        if (levelRun) levelRun->AfterFrame(world);
    };
    if (options->window) {
        if (const int code = vellmark::RunInWindow(world, *options, done, beforeStep); code != 0) return code;
    } else {
        while (!done()) {
            beforeStep();
            world.Step();
        }
    }
    // A run of zero frames still loads the start scene.
    if (clock.frameCount() == 0) world.Step();

    Debug::Log("vellmark: ran " + std::to_string(clock.frameCount()) + " frames, " + Seconds(clock.time()) +
               " s of game time; active scene " + engine::SceneManager::GetActiveScene().name);
    engine::Application::Quit();
    if (levelRun && options->levels) {
        Debug::Log("vellmark: " + levelRun->Summary());
        // Levels asked for and not all won is a failed run.
        if (levelRun->won() < *options->levels && engine::Application::exitCode() == 0) return 4;
    }
    // Non-zero when the game asked to end because it failed (no playable level).
    return engine::Application::exitCode();
}
