// A gameplay HUD frame: the authored HUD and aim controls, a finger held on
// the joystick and dragging, the danger bar filling and pulsing, and twenty
// enemies whose warning markers are placed on the screen's edge each frame.
// Reports the heap allocations of the steady frames, which must be zero.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "tests/support/CountingAllocator.h"
#include "content/HudTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "gameplay/hud/DangerBar.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/enemy/EnemyModel.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/input/Joystick.h"
#include "gameplay/hub/GameConfiguration.h"

namespace {

using namespace engine;

class DragSource final : public InputSource {
public:
    void Poll(const InputPoll& poll, std::vector<InputEvent>& out) override {
        if (poll.frame == 1) out.push_back(InputEvent::TouchDown(0, {540, 960}));
        const float t = static_cast<float>(poll.frame % 120) / 120.0f;
        out.push_back(InputEvent::TouchMove(0, {400.0f + 280.0f * t, 900.0f + 120.0f * t}));
    }
};

// Stands in for the enemies' own update and the player's aim: places the
// markers and fills the danger bar, emptying it now and then.
class HudDriver final : public MonoBehaviour {
public:
    std::vector<Vellmark::Enemy*> enemies;
    DangerBar* danger = nullptr;
    int frames = 0;
    void Update() override {
        for (Vellmark::Enemy* e : enemies) e->SetWarningLocation();
        danger->SetValue(++frames % 200 == 0 ? -1.0f : Time::deltaTime() * 0.08f * 2.0f * 4.0f);
    }
};

void BM_HudFrame(benchmark::State& state) {
    World world;
    world.Service<InputSystem>().UseSource<DragSource>();
    const vellmark::content::HudTemplates& t = vellmark::content::RegisterHudTemplates();
    Vellmark::GameConfiguration config;
    vellmark::content::FillHudTemplates(config);
    GameObject& gmGo = GameObject::Create("GameManager");
    gmGo.SetActive(false);
    auto& gm = gmGo.AddComponent<Vellmark::GameManager>();
    gm.gameConfiguration = &config;
    Vellmark::GameManager::SetInstance(&gm);

    Instantiate(t.inputManager);
    gm.canvas1 = Instantiate<Canvas>(t.canvas);
    Transform* hud = &gm.canvas1->transform();
    Instantiate(t.healthBar, hud);
    auto* danger = Instantiate<DangerBar>(t.dangerBar, hud);
    GameObject* aim = Instantiate(t.aimControls);
    gm.joystick = Instantiate<Grivel::Joystick>(t.joystick, &aim->transform());
    GameObject* panel = Instantiate(t.aimButtonPanel, &aim->transform());
    // Shown as the player shows them in cover.
    panel->SetActive(true);
    aim->SetActive(true);

    GameObject& cam = GameObject::Create("MainCamera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    auto& driver = GameObject::Create("Driver").AddComponent<HudDriver>();
    driver.danger = danger;
    for (int i = 0; i < 20; ++i) {
        GameObject& go = GameObject::Create("Enemy");
        go.SetTag("Enemy");
        // A ring around the camera: some on screen, most off its edges.
        const float a = static_cast<float>(i) * 0.314159f;
        go.transform().SetPosition({12.0f * std::sin(a), -1.0f + 0.3f * static_cast<float>(i % 5), 12.0f * std::cos(a)});
        go.AddComponent<BoxCollider>().SetSize({1, 2, 1});
        auto& body = go.AddComponent<MeshRenderer>();
        GameObject& head = GameObject::Create("Head", &go.transform());
        head.transform().SetLocalPosition({0, 0.8f, 0});
        auto& e = go.AddComponent<Vellmark::Enemy>();
        e.SetEnabled(false);  // dressed by hand; the driver places its marker
        auto& model = go.AddComponent<Vellmark::EnemyModel>();
        model.head = &head.transform();
        e.enemyModel = &model;
        e.renderer = &body;
        e._isActivated = true;
        e.ActivateWarningRect();
        driver.enemies.push_back(&e);
    }
    world.StepFrames(10);
    const long long before = counting::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        world.Step();
        benchmark::DoNotOptimize(gm.joystick->Horizontal());
        ++frames;
    }
    const long long allocations = counting::Allocations() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["stick_touching"] = gm.joystick->IsTouching() ? 1.0 : 0.0;
    Vellmark::GameManager::SetInstance(nullptr);
}
BENCHMARK(BM_HudFrame);

}  // namespace

BENCHMARK_MAIN();
