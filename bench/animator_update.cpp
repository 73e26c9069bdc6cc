// Animation phase of a level's worth of characters: 50 animators on a
// three-layer controller (locomotion with root motion, aiming with clip
// events, a cover layer), parameters driven by hash as game code does,
// transitions firing every few frames. One iteration is one frame (the
// parameter writes and the animation phase), so Time is the time per frame;
// allocs_per_frame counts heap allocations and should be 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/animation/StateMachineBehaviourRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

// Counts every heap allocation of the process.
#include "tests/support/CountingAllocator.h"

namespace {

using namespace engine;

struct Idle final : StateMachineBehaviour {
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { moving = a.GetBool(kIsMoving); }
    static inline const int kIsMoving = Animator::StringToHash("isMoving");
    bool moving = false;
};
struct LayerWeigh final : StateMachineBehaviour {
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int layer) override { a.SetLayerWeight(layer, 0.2f); }
};

// Receives the clip events the way the player model relays them.
struct Model final : MonoBehaviour {
    Model() {
        RegisterMethod("Footstep", &Model::Count);
        RegisterMethod("PlayerNewArrow", &Model::Count);
        RegisterMethod("PlayerCanAim", &Model::Count);
        RegisterMethod("PlayerShootArrow", &Model::Count);
        RegisterMethod("BowToRightHand", &Model::Count);
    }
    void Count() { ++events; }
    long events = 0;
};

void BM_AnimatorUpdate(benchmark::State& state) {
    Debug::SetEnabled(false);
    StateMachineBehaviourRegistry::Register<Idle>("Idle");
    StateMachineBehaviourRegistry::Register<LayerWeigh>("LayerWeigh");
    const auto path = std::filesystem::path(__FILE__).parent_path() /
                      "../tests/engine/animation/data/character.controller.json";
    auto loaded = AnimatorControllerLoader::FromFile(path.string());
    if (!loaded) {
        state.SkipWithError(loaded.error().c_str());
        return;
    }
    World world;
    constexpr int kCount = 50;
    std::vector<Animator*> animators;
    std::vector<Model*> models;
    for (int i = 0; i < kCount; ++i) {
        GameObject& go = GameObject::Create("Character");
        models.push_back(&go.AddComponent<Model>());
        Animator& a = go.AddComponent<Animator>(loaded.value());
        a.SetApplyRootMotion(true);
        animators.push_back(&a);
    }
    const int isMoving = Animator::StringToHash("isMoving");
    const int locomotion = Animator::StringToHash("Locomotion");
    const int locomotionInt = Animator::StringToHash("LocomotionInt");
    const int newArrow = Animator::StringToHash("NewArrow");
    const int aim = Animator::StringToHash("AimBowRight");
    const int fire = Animator::StringToHash("FireArrow");
    const int cover = Animator::StringToHash("CoverRight");
    const int equip = Animator::StringToHash("EquipBowRightHand");
    const int hit = Animator::StringToHash("Hit");

    long frame = 0;
    // What game code sets in its updates: a few parameters per animator per
    // frame, and triggers now and then, staggered across characters.
    auto drive = [&] {
        ++frame;
        for (int i = 0; i < kCount; ++i) {
            Animator& a = *animators[static_cast<std::size_t>(i)];
            const long f = frame + i * 7;
            a.SetBool(isMoving, (f / 90) % 2 == 0);
            a.SetFloat(locomotion, static_cast<float>(f % 64) / 64.0f);
            a.SetInteger(locomotionInt, static_cast<int>((f / 200) % 3));
            a.SetFloat(newArrow, static_cast<float>(f % 40) / 40.0f);
            if (f % 120 == 0) a.SetTrigger(aim);
            if (f % 120 == 60) a.SetTrigger(fire);
            if (f % 300 == 10) a.SetTrigger(cover);
            if (f % 300 == 40) a.SetTrigger(equip);
            if (f % 500 == 250) a.SetTrigger(hit);
        }
    };
    AnimationSystem& system = world.Service<AnimationSystem>();
    // Warm up: one full cycle of everything so storage has reached its size.
    for (int i = 0; i < 1200; ++i) {
        drive();
        world.Step();
    }

    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        const long before = counting::Allocations();
        drive();
        system.Run(FramePhase::Animation);
        allocations += counting::Allocations() - before;
        ++frames;
    }
    long events = 0;
    for (Model* m : models) events += m->events;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0);
    state.counters["animators"] = kCount;
    state.counters["events_total"] = static_cast<double>(events);
    StateMachineBehaviourRegistry::Unregister("Idle");
    StateMachineBehaviourRegistry::Unregister("LayerWeigh");
}
BENCHMARK(BM_AnimatorUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
