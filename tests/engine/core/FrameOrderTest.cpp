/*
 * Checks the order in which a frame runs its phases, callbacks and queued work. A probe system is
 * registered for each phase and writes the phase's name to the journal the behaviours also write
 * to, so a single list shows how the two interleave. The order tests prepare their work, clear the
 * journal, step one frame and compare. Other tests cover the lifetime of per-world services and
 * the number of fixed steps in a frame.
 */
#include <gtest/gtest.h>

#include "support/CallbackJournal.h"
#include "support/WorldFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/System.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineWaits.h"

using namespace engine;
using engine::testing::Journal;
using engine::testing::JournalingBehaviour;

namespace {

class PhaseProbe : public System {
public:
    explicit PhaseProbe(Journal& journal) : journal_(journal) {}
    void Run(FramePhase phase) override {
        // Indexed by the enum's value, so the names must stay in FramePhase order; a ninth phase
        // would read past the end.
        static const char* const names[] = {"FixedStep", "Input",  "Tweens", "Navigation",
                                            "Animation", "PostLateUpdate", "Render", "FrameEnd"};
        journal_.push_back(names[static_cast<int>(phase)]);
    }

private:
    Journal& journal_;
};

class FrameOrder : public engine::testing::WorldFixture {
protected:
    Journal journal;
    PhaseProbe probe{journal};
    void SetUp() override {
        for (int p = 0; p < kFramePhaseCount; ++p) world().AddSystem(static_cast<FramePhase>(p), &probe);
    }
    void TearDown() override {
        // Takes the probe out before the base teardown, so that the world does not keep a pointer
        // to a member about to be destroyed.
        for (int p = 0; p < kFramePhaseCount; ++p) world().RemoveSystem(static_cast<FramePhase>(p), &probe);
        WorldFixture::TearDown();
    }
};

// B destroys its own object in Update, so its LateUpdate is missing and its OnDisable and
// OnDestroy come between Render and FrameEnd.
TEST_F(FrameOrder, PhasesAndCallbacksRunInTheContractOrder) {
    auto& b = Create("b").AddComponent<JournalingBehaviour>(journal, "B");
    b.onUpdate = [&] { Destroy(&b.gameObject()); };
    journal.clear();
    StepFrames(1);
    EXPECT_EQ(journal, (Journal{"B.Start", "B.FixedUpdate", "FixedStep", "Input", "B.Update", "Tweens", "Navigation",
                                "Animation", "PostLateUpdate", "Render", "B.OnDisable", "B.OnDestroy", "FrameEnd"}));
}

// Journals OnGUI and a method called by name too.
class FullProbe : public JournalingBehaviour {
public:
    FullProbe(Journal& journal, std::string label) : JournalingBehaviour(journal, std::move(label)), journal_(journal) {
        RegisterMethod("Ping", &FullProbe::Ping);
    }
    void OnGUI() override { journal_.push_back(label() + ".OnGUI"); }
    void Ping() { journal_.push_back("delayed call"); }

private:
    Journal& journal_;
};

TEST_F(FrameOrder, EveryStepOfAFrameRunsInTheContractOrder) {
    SceneManager::Register("OrderNext", 7, [this] { journal.push_back("scene built"); });
    GameObject& go = Create("b");
    // Keeps B through the scene load, which would otherwise add its OnDisable and OnDestroy to the
    // journal.
    DontDestroyOnLoad(go);
    auto& b = go.AddComponent<FullProbe>(journal, "B");
    auto& v = Create("v").AddComponent<JournalingBehaviour>(journal, "V");
    v.recordUpdates = false;
    StepFrames(1);
    // The coroutine reaches its captures through the closure, so the lambda must stay alive until
    // the routine ends; a temporary would not.
    auto routine = [&]() -> Routine {
        co_await NextFrame();
        journal.push_back("routine");
        co_await WaitForEndOfFrame();
        journal.push_back("end-of-frame routine");
    };
    b.StartCoroutine(routine());
    // Even a zero delay waits: the call runs in the next frame, after the routine resumed from
    // NextFrame.
    b.Invoke("Ping", 0.0f);
    b.onUpdate = [&] {
        Destroy(&v.gameObject());
        b.onUpdate = nullptr;
    };
    MainThreadQueue::Post([&] { journal.push_back("main-thread queue"); });
    SceneManager::LoadScene("OrderNext");
    auto& late = Create("late").AddComponent<JournalingBehaviour>(journal, "L");
    DontDestroyOnLoad(late.gameObject());
    late.recordUpdates = false;
    journal.clear();
    StepFrames(1);
    EXPECT_EQ(journal, (Journal{"main-thread queue", "L.Start", "B.FixedUpdate", "FixedStep", "Input", "B.Update",
                                "Tweens", "routine", "delayed call", "Navigation", "Animation", "B.LateUpdate",
                                "PostLateUpdate", "Render", "B.OnGUI", "end-of-frame routine", "V.OnDisable",
                                "V.OnDestroy", "scene built", "FrameEnd"}));
    // The registered lambda captures this, so it must not outlive the fixture.
    SceneManager::Unregister("OrderNext");
}

TEST_F(FrameOrder, ServicesAreMadeOncePerWorldAndOutliveItsObjects) {
    struct Tracker {
        explicit Tracker(World& w) : world(&w) {}
        World* world;
        int uses = 0;
    };
    Tracker& t = world().Service<Tracker>();
    EXPECT_EQ(&world().Service<Tracker>(), &t);
    EXPECT_EQ(t.world, &world());
    auto& b = Create().AddComponent<JournalingBehaviour>(journal, "B");
    int usesAtTeardown = -1;
    b.onDestroy = [&] { usesAtTeardown = ++world().Service<Tracker>().uses; };
    ResetWorld();
    EXPECT_EQ(usesAtTeardown, 1);
    EXPECT_EQ(world().FindService<Tracker>(), nullptr);  // the fresh world has none yet
}

struct Late {
    static inline int made = 0;
    static inline int gone = 0;
    Late() { ++made; }
    ~Late() { ++gone; }
};
struct Early {
    explicit Early(World& w) : world(w) {}
    ~Early() { world.Service<Late>(); }  // reaches for a service during teardown
    World& world;
};

// Late is first made while the world is tearing its services down, and must still be destroyed
// exactly once.
TEST_F(FrameOrder, AServiceMadeDuringTeardownIsDestroyedToo) {
    Late::made = Late::gone = 0;
    world().Service<Early>();
    ResetWorld();
    EXPECT_EQ(Late::made, 1);
    EXPECT_EQ(Late::gone, 1);
}

// A frame lasts 1/64 s, so steps of 1/128 s fit twice. Both are powers of two, so no rounding can
// shift the count.
TEST_F(FrameOrder, FixedStepsRunAsTheClockNeeds) {
    world().clock().SetFixedDeltaTime(1.0 / 128.0);
    journal.clear();
    StepFrames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "FixedStep"), 2);
}

}  // namespace
