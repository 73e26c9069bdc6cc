// A rendered frame of the game: the busiest level (the most locations and
// enemies) drawn at a phone's 1080 x 1920 by this machine's OpenGL (Mesa's
// software renderer where there is no GPU), beside the CPU time of the
// game's own frame (World::Step), with the heap allocations of each in a
// steady frame.
//
//   bench_window_frame [level]   (default 17; needs an X display: make bench runs it under xvfb-run)
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/StartScene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadExecutor.h"
#include "engine/platform/TaskExecutor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/window/CanvasRenderer.h"
#include "engine/window/FrameRenderer.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/Window.h"
#include "tests/support/CountingAllocator.h"

namespace {

constexpr int kWarmupSeconds = 16;  // the intro, the level's loading, the walk to the first cover and the arrival there
// Enough samples for the percentiles to mean something: with 120 of them the median is the 61st
// smallest and the p95 the 115th.
constexpr int kMeasuredFrames = 120;

// Counts only the CPU time of the calling thread, so waits and work on other threads do not show.
// It is used for World::Step.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A steady clock cannot jump when the system time is set. Rendering is timed with it because that
// work may run on the GPU or on other threads, which ThreadSeconds would miss.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Figures {
    std::vector<double> ms;
    long long allocations = 0;
    // Both percentile methods sort the samples in place, so they can be called in either order,
    // but the order in which the frames ran is lost. With no samples they give 0.
    double Median() {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0.0 : ms[ms.size() / 2];
    }
    double P95() {
        std::sort(ms.begin(), ms.end());
        // The index is rounded down by integer division: 120 * 95 / 100 = 114.
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int level = argc > 1 ? std::atoi(argv[1]) : 17;
    // A machine without a display is a skip and returns 0, so a run of all the benchmarks does not
    // fail there. A renderer that cannot start in an open window returns 1.
    if (std::getenv("DISPLAY") == nullptr) {
        std::printf("bench_window_frame: skipped, no X display (run it under xvfb-run -a -s '-screen 0 1280x2048x24')\n");
        return 0;
    }
    // The process id keeps two runs at the same time out of each other's saves. The preferences
    // are pointed here before the world exists, so the level written below does not touch a
    // player's own data.
    const auto dir = std::filesystem::temp_directory_path() / ("vellmark-bench-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    engine::PlayerPrefs::ReopenIn(dir.string());
    engine::Debug::SetEnabled(false);

    // Locals are destroyed in reverse order, so the world goes first, then the scoped
    // registration, and the executor they may use goes last.
    engine::MainThreadExecutor executor;
    engine::ScopedTaskExecutor tasks(executor);
    engine::World world;
    // A fixed seed makes the random choices repeat from run to run, so that figures can be
    // compared.
    engine::Random::InitState(7);
    engine::WindowSettings settings;
    settings.width = 1080;
    settings.height = 1920;
    // With vsync on, a frame could wait for the display and the wait would be counted as drawing
    // time.
    settings.vsync = false;
    settings.hidden = true;
    auto opened = engine::Window::Open(settings);
    if (!opened) {
        std::printf("bench_window_frame: skipped, no window: %s\n", opened.error().c_str());
        return 0;
    }
    engine::Window& window = *opened.value();
    auto made = engine::FrameRenderer::Create(window);
    if (!made) {
        std::printf("bench_window_frame: the renderer cannot start: %s\n", made.error().c_str());
        return 1;
    }
    engine::FrameRenderer& renderer = *made.value();

    // Stored before the start scene is loaded, so that the game finds the chosen level when it
    // reads its progress.
    engine::PlayerPrefs::SetInt("currentLevel", level);
    vellmark::content::RegisterStartScene();
    vellmark::content::RegisterGameScene();
    engine::SceneManager::LoadScene(vellmark::content::kStartSceneIndex);
    // The limit is in the world's own time, not wall time, so a slow renderer does not cut the
    // warm-up short. Drawing here as well moves first-use costs out of the measured frames.
    while (world.clock().time() < kWarmupSeconds) {
        world.Step();
        renderer.Draw(world);
    }
    // Waits for the drawing still queued from the warm-up, which would otherwise be charged to the
    // first measured frame.
    window.Finish();

    Figures game, draw;
    for (int i = 0; i < kMeasuredFrames; ++i) {
        const long long a0 = counting::Allocations();
        const double c0 = ThreadSeconds();
        world.Step();
        const double c1 = ThreadSeconds();
        const long long a1 = counting::Allocations();
        const double w0 = WallSeconds();
        renderer.Draw(world);
        // GL calls may return before their work is done, so the time is read only after the
        // finish.
        window.Finish();
        const double w1 = WallSeconds();
        const long long a2 = counting::Allocations();
        // The samples are stored after the last counter is read, so growth of these vectors falls
        // between a2 and the next a0 and is counted in neither figure.
        game.ms.push_back((c1 - c0) * 1e3);
        draw.ms.push_back((w1 - w0) * 1e3);
        game.allocations += a1 - a0;
        draw.allocations += a2 - a1;
    }
    std::printf("bench_window_frame: level %d (%s) at %d x %d on %s\n", level,
                engine::SceneManager::GetActiveScene().name.c_str(), window.width(), window.height(),
                window.rendererName().c_str());
    std::printf("  shapes drawn %d, UI graphics drawn %d\n", renderer.scene().drawnShapes(), renderer.canvas().drawnGraphics());
    std::printf("  game frame (World::Step, CPU time):  median %.3f ms, p95 %.3f ms, heap allocations per frame %.2f\n",
                game.Median(), game.P95(), static_cast<double>(game.allocations) / kMeasuredFrames);
    std::printf("  rendered frame (draw + GL finish):   median %.3f ms, p95 %.3f ms, heap allocations per frame %.2f\n",
                draw.Median(), draw.P95(), static_cast<double>(draw.allocations) / kMeasuredFrames);
    std::error_code ec;
    // The error code form does not throw on a file system error, so a failed cleanup cannot spoil
    // a finished run.
    std::filesystem::remove_all(dir, ec);
    return 0;
}
