/*
 * Checks how scenes are loaded, held back, reloaded and unloaded, and what outlives that. The
 * tests register builder functions under a name and index, ask for a load and step frames, since a
 * load takes effect at the end of a frame. The first fixture's behaviours write their callbacks to
 * a shared journal, whose order shows the old scene going before the new one wakes. The second
 * fixture makes objects from inside the unload's own callbacks and checks which scene they end up
 * in. Worlds are torn down before the second fixture's scene is unregistered.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/CallbackJournal.h"
#include "support/WorldFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineWaits.h"

using namespace engine;
using engine::testing::Journal;
using engine::testing::JournalingBehaviour;

namespace {

// Finds its partner in Awake: every object of the scene exists by then.
class Seeker : public JournalingBehaviour {
public:
    using JournalingBehaviour::JournalingBehaviour;
    bool foundPartner = false;
    void Awake() override {
        JournalingBehaviour::Awake();
        std::vector<JournalingBehaviour*> all;
        FindObjectsOfType(all);
        // The seeker can find itself too, so at least two are needed to show that another one
        // exists.
        foundPartner = all.size() >= 2;
    }
};

class Scenes : public engine::testing::WorldFixture {
protected:
    Journal journal;
    void SetUp() override {
        // The builders capture this fixture, so SetUp registers them again for each test to make
        // them write to that test's journal.
        SceneManager::Register("Start", 0, [this] {
            // Update lines are left out here and below, so the journal's length does not depend on
            // how many frames are stepped.
            GameObject::Create("menu").AddComponent<JournalingBehaviour>(journal, "menu").recordUpdates = false;
        });
        SceneManager::Register("Game", 1, [this] {
            GameObject::Create("a").AddComponent<Seeker>(journal, "a").recordUpdates = false;
            GameObject::Create("b").AddComponent<JournalingBehaviour>(journal, "b").recordUpdates = false;
        });
    }
};

TEST_F(Scenes, LoadReplacesTheSceneAtFrameEndAndRunsEveryAwakeBeforeAnyStart) {
    SceneManager::LoadScene(0);
    StepFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    // The load ended the first frame, so menu's Start comes in this one. Clearing the journal
    // afterwards leaves only what the next load causes.
    StepFrames(1);
    journal.clear();

    GameObject& keeper = Create("keeper");
    DontDestroyOnLoad(keeper);
    keeper.AddComponent<JournalingBehaviour>(journal, "keep").recordUpdates = false;
    StepFrames(1);
    journal.clear();
    auto op = SceneManager::LoadScene("Game");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");  // takes effect at frame end
    StepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // Both builder objects wake in the order they were made, and no Start has run yet. The kept
    // object adds no line, as the load does not touch it.
    EXPECT_EQ(journal, (Journal{"menu.OnDisable", "menu.OnDestroy", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(journal, (Journal{"menu.OnDisable", "menu.OnDestroy", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                "a.Start", "b.Start"}));
    EXPECT_TRUE(GameObject::Find("a")->GetComponent<Seeker>()->foundPartner);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("menu"), nullptr);
    EXPECT_EQ(keeper.scene().name, "DontDestroyOnLoad");
}

TEST_F(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::SetBackgroundLoadFrames(3);
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    // Set before the first frame is stepped, so the load cannot finish ahead of the checks.
    op->SetAllowSceneActivation(false);
    float last = op->progress();
    for (int i = 0; i < 3; ++i) {
        StepFrames(1);
        // Progress must rise in each of the three background frames and stay under 0.9, the value
        // at which a held load waits.
        EXPECT_GT(op->progress(), last);
        EXPECT_LT(op->progress(), 0.9f);
        last = op->progress();
    }
    // More frames than the load needs, to show that it waits for permission and not for time.
    StepFrames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    bool completed = false;
    op->completed = [&](AsyncOperation&) { completed = true; };
    op->SetAllowSceneActivation(true);
    StepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("a"), nullptr);
}

TEST_F(Scenes, ALoadAskedForWhileBuildingASceneRunsNextFrame) {
    // The builder asks for its own scene again. If that load ran at once, building would not end;
    // put off to the next frame, it gives one new scene per step.
    SceneManager::Register("Relay", 2, [] { SceneManager::LoadScene("Relay"); });
    SceneManager::LoadScene("Relay");
    const int handle = SceneManager::GetActiveScene().handle;
    StepFrames(1);
    // The handle grows by one with each load, so it tells two loads of the same scene apart where
    // the name could not.
    EXPECT_EQ(SceneManager::GetActiveScene().handle, handle + 1);
    StepFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().handle, handle + 2);
    SceneManager::Unregister("Relay");
}

TEST_F(Scenes, UnknownSceneIsNullAndLogged) {
    EXPECT_EQ(SceneManager::LoadScene("Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync(42), nullptr);
    EXPECT_EQ(errorCount(), 2);
}

TEST_F(Scenes, ReloadingTheActiveSceneRebuildsItAndStaticHandlesReadAbsent) {
    SceneManager::LoadScene("Game");
    StepFrames(1);
    Ref<GameObject> a(GameObject::Find("a"));
    ASSERT_TRUE(a);
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
    StepFrames(1);
    // The handle belongs to the object and not to its name: it reads as absent although the
    // rebuilt scene has an "a" again.
    EXPECT_FALSE(a);
    EXPECT_NE(GameObject::Find("a"), nullptr);
}

TEST_F(Scenes, KeptObjectsSurviveALoadWithTheirChildrenAndRunningRoutines) {
    GameObject& keeper = Create("keeper");
    GameObject& child = Create("child", &keeper.transform());
    // Called on the parent only; the child is kept because it belongs to that hierarchy.
    DontDestroyOnLoad(keeper);
    auto& b = keeper.AddComponent<JournalingBehaviour>(journal, "keep");
    b.recordUpdates = false;
    int ticks = 0;
    // The closure has a name because a lambda's captures live in the closure and not in the
    // coroutine. A temporary would be gone while the routine still used them.
    auto tick = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    RoutineHandle h = b.StartCoroutine(tick());
    Ref<GameObject> kept(keeper);
    Ref<GameObject> keptChild(child);
    StepFrames(1);
    SceneManager::LoadScene("Game");
    StepFrames(1);
    SceneManager::LoadScene("Start");
    StepFrames(2);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(keptChild);
    EXPECT_TRUE(h.running());
    // The frames stepped are 1 + 1 + 1 + 2 = 5 with one tick for each, so neither load lost or
    // repeated a tick.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "keep.OnDestroy"), 0);
}

// Destroys another object from its OnDestroy, as a level piece taking its helper along.
class TakesAlong : public MonoBehaviour {
public:
    Ref<GameObject> other;
    void OnDestroy() override { Destroy(other); }
};

TEST_F(Scenes, AKeptObjectDestroyedFromAnUnloadedOnesOnDestroyGoesWithTheLoad) {
    GameObject& keeper = Create("keeper");
    DontDestroyOnLoad(keeper);
    keeper.AddComponent<JournalingBehaviour>(journal, "keep").recordUpdates = false;
    // The piece is not kept, so the load destroys it, and its OnDestroy then asks for the kept
    // object's destruction in the middle of the unload.
    Create("piece").AddComponent<TakesAlong>().other = keeper;
    Ref<GameObject> kept(keeper);
    StepFrames(1);
    journal.clear();
    SceneManager::LoadScene("Start");
    StepFrames(1);
    // One frame is enough: the keeper is freed in the same step as the load, not left for the
    // frame after.
    EXPECT_FALSE(kept);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "keep.OnDestroy"), 1);
    StepFrames(1);
    EXPECT_EQ(GameObject::Find("keeper"), nullptr);
}

}  // namespace

namespace {

// Objects made by OnDisable/OnDestroy while a scene unloads belong to the
// scene going away: they go with it, and none keeps the old scene's handle.
struct Spawner : MonoBehaviour {
    Spawner(int& made, int generations, Transform* under, bool inOnDisableToo = true)
        : made_(made), generations_(generations), under_(under), inOnDisableToo_(inOnDisableToo) {}
    void OnDisable() override {
        if (inOnDisableToo_) Spawn();
    }
    void OnDestroy() override { Spawn(); }
    void Spawn() {
        // Each spawned object gets one generation less, and at 0 the chain ends. With both
        // callbacks spawning, 3 generations can give up to 2 + 4 + 8 = 14 objects.
        if (generations_ == 0) return;
        ++made_;
        GameObject::Create("spawned", under_).AddComponent<Spawner>(made_, generations_ - 1, under_, inOnDisableToo_);
    }
    // One counter shared by all generations. It must outlive each of them, so it belongs to the
    // fixture.
    int& made_;
    int generations_;
    Transform* under_;
    bool inOnDisableToo_;
};

class UnloadSpawns : public engine::testing::WorldFixture {
protected:
    int made = 0;  // written to until the world's teardown
    void SetUp() override { SceneManager::Register("NextLevel", 950, [] { GameObject::Create("next"); }); }
    void TearDown() override {
        // The world goes first, since spawners still alive can run their callbacks and write to
        // made during this call.
        WorldFixture::TearDown();
        SceneManager::Unregister("NextLevel");
    }
};

TEST_F(UnloadSpawns, ObjectsMadeByTheUnloadsCallbacksGoWithIt) {
    Create("enemy").AddComponent<Spawner>(made, 3, nullptr);
    GameObject& keeper = Create("keeper");
    DontDestroyOnLoad(keeper);
    // Made under a kept object: it stays, and is in the kept scene.
    Create("spawnsUnderKeeper").AddComponent<Spawner>(made, 1, &keeper.transform());
    SceneManager::LoadScene("NextLevel");
    StepFrames(1);
    // More than one generation must have been made, as the first spawner alone can add only two.
    EXPECT_GT(made, 3);
    std::vector<std::string> left;
    world().ForEachGameObject([&](GameObject& go) { left.push_back(go.name() + "@" + go.scene().name); });
    // Sorted so that the comparison does not depend on the order in which the world walks its
    // objects.
    std::sort(left.begin(), left.end());
    // The two spawned objects come from the spawner with 1 generation, one from OnDisable and one
    // from OnDestroy. They had 0 generations left and hang under the keeper, so they remain.
    EXPECT_EQ(left, (std::vector<std::string>{"keeper@DontDestroyOnLoad", "next@NextLevel",
                                              "spawned@DontDestroyOnLoad", "spawned@DontDestroyOnLoad"}));
    EXPECT_EQ(world().gameObjectCount(), 4);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(UnloadSpawns, OneThatNeverStopsMakingObjectsIsLoggedAndWhatIsLeftJoinsTheNewScene) {
    // With OnDisable left out, each object makes just one successor, from OnDestroy. A thousand
    // generations outlast the unload's attempts to clear them, while the number alive stays small.
    Create("hydra").AddComponent<Spawner>(made, 1000, nullptr, false);
    SceneManager::LoadScene("NextLevel");
    StepFrames(1);
    // One error for the unload as a whole, not one for each object made.
    EXPECT_EQ(errorCount(), 1);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Scene unload"));
    world().ForEachGameObject([&](GameObject& go) { EXPECT_EQ(go.scene().name, "NextLevel") << go.name(); });
    EXPECT_EQ(world().gameObjectCount(), 2);  // the last one made, and the new scene's
}

}  // namespace
