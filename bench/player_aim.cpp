// A frame of the game with the player aiming, in the busiest level (five cover
// spots, seventeen enemies): the real game scene brought up from its
// templates, the player walked to its first cover, the aim button pressed and
// held through the HUD with the finger steering, the danger meter filling. The
// character stays fully leaned out with the trajectory up, so every frame runs
// the whole aiming path: the stick's turn, the blends, the camera over the
// shoulder, the aim guide, the danger meter, the aim bone, the animators, the
// HUD and physics. Reports the heap allocations of the steady frames, which
// must be zero.
//
//   bench_player_aim   (reports us per frame)
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/CountingAllocator.h"
#include "content/GameScene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/Location.h"
#include "gameplay/player/Player.h"

namespace {

using namespace engine;

constexpr int kBusiestLevel = 15;
constexpr Vector2 kOnAimButton{870, 390};

// The finger: down on the aim button once asked, then held and swept to and fro.
class AimingFinger final : public InputSource {
public:
    bool press = false;
    void Poll(const InputPoll& poll, std::vector<InputEvent>& out) override {
        if (!press) return;
        if (!down_) {
            out.push_back(InputEvent::TouchDown(0, kOnAimButton));
            down_ = true;
            return;
        }
        const float t = static_cast<float>(poll.frame % 128) / 128.0f;
        const float sweep = t < 0.5f ? t : 1.0f - t;
        out.push_back(InputEvent::TouchMove(0, {kOnAimButton.x - 120.0f + 240.0f * sweep, kOnAimButton.y + 40.0f}));
    }

private:
    bool down_ = false;
};

bool Stepped(World& world, int frames, bool (*done)()) {
    for (int f = 0; f < frames; ++f) {
        if (done()) return true;
        world.Step();
    }
    return done();
}

Vellmark::Player* ThePlayer() {
    Vellmark::GameManager* gm = Vellmark::GameManager::instance();
    return gm != nullptr ? gm->player.get() : nullptr;
}

void BM_PlayerAimingFrame(benchmark::State& state) {
    LogCapture log;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("vellmark-bench-aim-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    PlayerPrefs::ReopenIn(data.string());
    PlayerPrefs::SetInt("currentLevel", kBusiestLevel);
    {
        World world;
        AimingFinger& finger = world.Service<InputSystem>().UseSource<AimingFinger>();
        vellmark::content::RegisterGameScene();
        vellmark::content::BuildGameScene();
        const bool atCover = Stepped(world, 64 * 60, [] {
            Vellmark::Player* p = ThePlayer();
            Vellmark::GameManager* gm = Vellmark::GameManager::instance();
            return p != nullptr && p->playerState == Vellmark::PlayerState::Cover && gm->aimController &&
                   gm->aimController->activeSelf();
        });
        if (!atCover) {
            state.SkipWithError("the player never reached its first cover");
        } else {
            finger.press = true;
            Vellmark::Player& player = *ThePlayer();
            const bool aimed = Stepped(world, 64 * 3, [] {
                Vellmark::Player* p = ThePlayer();
                return p->playerState == Vellmark::PlayerState::Aim && p->lerpValue2 > 0.99f && p->lerpValue3 >= 1.0f;
            });
            player.EnemyShootPoint();  // an enemy has fired: the meter fills while leaned out
            if (!aimed) state.SkipWithError("the player never aimed fully");
            world.StepFrames(64);
            const long long before = counting::Allocations();
            long long frames = 0;
            for (auto _ : state) {
                world.Step();
                ++frames;
            }
            const long long allocations = counting::Allocations() - before;
            state.counters["allocs_per_frame"] =
                frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
            state.counters["aiming"] = player.playerState == Vellmark::PlayerState::Aim ? 1.0 : 0.0;
            state.counters["lean_out"] = player.lerpValue2;
            state.counters["enemies"] = [] {
                int n = 0;
                for (const auto& l : Vellmark::GameManager::instance()->currentLevel()->locations)
                    n += static_cast<int>(l->enemies.size());
                return n;
            }();
        }
    }
    state.counters["errors"] = log.Count(LogLevel::Error);
    PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_PlayerAimingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
