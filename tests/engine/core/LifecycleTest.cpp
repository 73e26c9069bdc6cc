/*
 * Checks which callbacks a behaviour gets, when and in what order, from Awake through the
 * per-frame calls to OnDestroy. Tests hang journaling behaviours on objects, change something,
 * step frames and compare the journal. Activation callbacks run inside the call that causes them,
 * while Start waits for a frame and Destroy for the end of one, so a test must step a frame before
 * it checks either. Timed destroys, exceptions, component lookups, application events, coroutines
 * and slot compaction are covered too.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/CallbackJournal.h"
#include "support/WorldFixture.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/platform/Application.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/RoutineWaits.h"

using namespace engine;
using engine::testing::Journal;
using engine::testing::JournalingBehaviour;

namespace {

class Lifecycle : public engine::testing::WorldFixture {
protected:
    Journal journal;
    JournalingBehaviour& Add(GameObject& go, const std::string& label) {
        return go.AddComponent<JournalingBehaviour>(journal, label);
    }
};

// Start comes before the first FixedUpdate, not just before the first Update, and does not repeat
// in the second frame.
TEST_F(Lifecycle, AwakeAndEnableRunInsideAddComponentStartBeforeFirstUpdate) {
    GameObject& go = Create("a");
    Add(go, "A");
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable"}));
    StepFrames(2);
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate",
                                "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

// A child under an inactive parent keeps its own flag, yet is not active in the hierarchy, so
// Awake waits. Activating the parent finishes P's Awake and OnEnable before C's begin.
TEST_F(Lifecycle, InactiveObjectAwakesAtFirstActivationAndParentActivationEnablesDescendants) {
    GameObject& parent = Create("p");
    parent.SetActive(false);
    GameObject& child = Create("c", &parent.transform());
    Add(parent, "P");
    Add(child, "C");
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    StepFrames(1);
    EXPECT_TRUE(journal.empty());

    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
    journal.clear();
    parent.SetActive(false);
    EXPECT_EQ(journal, (Journal{"P.OnDisable", "C.OnDisable"}));
    journal.clear();
    parent.SetActive(true);  // no second Awake, and Start still pending
    EXPECT_EQ(journal, (Journal{"P.OnEnable", "C.OnEnable"}));
}

TEST_F(Lifecycle, DisabledBehaviourAwakesButGetsNoEnableStartOrUpdatesUntilEnabled) {
    GameObject& go = Create();
    // Disable from Awake: the enable callback must not run.
    JournalingBehaviour* b = nullptr;
    {
        // Disable before it is attached is impossible; disable at once after.
        auto& added = Add(go, "B");
        b = &added;
    }
    // AddComponent has already run Awake and OnEnable by now, so disabling adds OnDisable at once
    // and holds back Start.
    b->SetEnabled(false);
    StepFrames(2);
    EXPECT_EQ(journal, (Journal{"B.Awake", "B.OnEnable", "B.OnDisable"}));
    EXPECT_FALSE(b->started());

    journal.clear();
    b->SetEnabled(true);
    b->SetEnabled(true);  // twice is harmless
    EXPECT_EQ(journal, (Journal{"B.OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(journal, (Journal{"B.OnEnable", "B.Start", "B.FixedUpdate", "B.Update", "B.LateUpdate"}));
}

// Start runs near the beginning of a frame. L is activated from T's Update, when that point has
// passed, so Awake and OnEnable run on the spot and Start comes one frame later.
TEST_F(Lifecycle, BehaviourEnabledMidFrameStartsNextFrame) {
    GameObject& go = Create();
    auto& trigger = Add(go, "T");
    trigger.recordUpdates = false;
    GameObject& other = Create();
    other.SetActive(false);
    auto& late = Add(other, "L");
    late.recordUpdates = false;
    StepFrames(1);
    journal.clear();
    trigger.onUpdate = [&] {
        other.SetActive(true);
        trigger.onUpdate = nullptr;
    };
    StepFrames(1);
    EXPECT_EQ(journal, (Journal{"L.Awake", "L.OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(journal, (Journal{"L.Awake", "L.OnEnable", "L.Start"}));
}

// C has had its FixedUpdate when A's Update destroys it, so that line stays in the journal; C's
// Update and LateUpdate are then skipped, and OnDisable and OnDestroy follow at the end of the
// frame.
TEST_F(Lifecycle, DestroyIsDeferredAndLaterCallbacksSkipTheObject) {
    GameObject& a = Create("a");
    GameObject& c = Create("c");
    auto& first = Add(a, "A");
    Add(c, "C");
    StepFrames(1);
    journal.clear();
    Ref<GameObject> victim(c);
    bool stillThere = false;
    first.onUpdate = [&] {
        Destroy(victim.get());
        stillThere = static_cast<bool>(victim);  // the rest of the calling code still runs
        first.onUpdate = nullptr;
    };
    StepFrames(1);
    EXPECT_TRUE(stillThere);
    EXPECT_FALSE(victim);
    EXPECT_EQ(journal, (Journal{"A.FixedUpdate", "C.FixedUpdate", "A.Update", "A.LateUpdate", "C.OnDisable",
                                "C.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyedInAwakeGetsNoEnableNorStart) {
    GameObject& go = Create();
    // Inactive while the component is added, so that Awake waits until the onAwake hook is set.
    go.SetActive(false);
    auto& b = Add(go, "B");
    b.onAwake = [&] { Destroy(&go); };
    go.SetActive(true);
    StepFrames(1);
    // No OnDisable, since it was not enabled; OnDestroy comes because Awake ran.
    EXPECT_EQ(journal, (Journal{"B.Awake", "B.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingAParentTakesChildrenWithCallbacks) {
    GameObject& p = Create("p");
    GameObject& c = Create("c", &p.transform());
    Add(p, "P");
    Add(c, "C");
    Ref<GameObject> child(c);
    journal.clear();
    Destroy(&p);
    StepFrames(1);
    EXPECT_FALSE(child);
    // The whole subtree is disabled before any of it is destroyed, parent first in both passes.
    EXPECT_EQ(journal, (Journal{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_EQ(world().gameObjectCount(), 0);
}

TEST_F(Lifecycle, AChildDetachedAfterItsParentWasDestroyedStillGoesAtTheEndOfTheFrame) {
    GameObject& p = Create("p");
    GameObject& c = Create("c", &p.transform());
    GameObject& g = Create("g", &c.transform());
    Add(p, "P");
    Add(c, "C");
    Add(g, "G");
    Ref<GameObject> child(c);
    Ref<GameObject> grandchild(g);
    StepFrames(1);
    journal.clear();
    Destroy(&p);
    // Destroy marks the descendants at once, so leaving the parent afterwards does not save c, and
    // g goes with c.
    EXPECT_TRUE(c.destroyPending());
    c.transform().SetParent(nullptr);
    StepFrames(1);
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
    EXPECT_EQ(world().gameObjectCount(), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "C.OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "G.OnDestroy"), 1);
}

TEST_F(Lifecycle, DestroyWithDelayWaitsGameTime) {
    GameObject& go = Create();
    Ref<GameObject> ref(go);
    Destroy(&go, 0.5f);
    // 0.5 s at 1/64 s a frame is 32 frames. After 31 frames 0.484375 s have passed and the object
    // must still exist.
    StepFrames(31);
    EXPECT_TRUE(ref);
    StepFrames(1);  // 32 frames of 1/64 s
    EXPECT_FALSE(ref);
}

// As for delayed calls: a delay that is not a finite number is refused with an error (NaN
// used to destroy at once, infinity to keep a timer that never came due); the object stays
// and every other timed destroy still happens.
TEST_F(Lifecycle, DestroyWithADelayThatIsNotANumberIsRefused) {
    for (const float delay : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(delay);
        GameObject& kept = Create("kept");
        GameObject& other = Create("other");
        auto& part = Add(kept, "B");
        Ref<GameObject> keptRef(kept), otherRef(other);
        Ref<JournalingBehaviour> partRef(part);
        // Counted anew in each pass, so the errors of earlier delays do not matter; kept and part
        // add one each.
        const int errors = errorCount();
        Destroy(&kept, delay);
        Destroy(&part, delay);
        Destroy(&other, 0.25f);
        EXPECT_EQ(errorCount(), errors + 2);
        EXPECT_TRUE(log().Contains(LogLevel::Error, "\"kept\": the delay must be a finite number"));
        StepFrames(64);
        EXPECT_TRUE(keptRef);
        EXPECT_TRUE(partRef);
        EXPECT_FALSE(kept.destroyPending());
        EXPECT_FALSE(otherRef);
        Destroy(&kept);
        StepFrames(1);
    }
}

TEST_F(Lifecycle, DestroyingAComponentRemovesOnlyIt) {
    GameObject& go = Create();
    auto& b = Add(go, "B");
    Ref<JournalingBehaviour> ref(b);
    Destroy(&b);
    // Between the Destroy and the end of the frame the lookup still finds the component; a pending
    // one is not filtered out.
    EXPECT_NE(go.GetComponent<JournalingBehaviour>(), nullptr);
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<JournalingBehaviour>(), nullptr);
    EXPECT_EQ(journal.back(), "B.OnDestroy");
}

// An object cannot lose its transform: the call logs an error and the object survives the frame.
TEST_F(Lifecycle, DestroyingATransformIsRefusedAndLogged) {
    GameObject& go = Create("keep");
    Ref<GameObject> ref(go);
    Destroy(&go.transform());
    StepFrames(1);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Transform"));
}

class Throwing : public MonoBehaviour {
public:
    // Raised before the throw, so it counts calls that did not complete.
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("bow string snapped");
    }
};

// A throw neither disables the behaviour, which is called again in the second frame, nor stops N,
// which was made after it. The log names the object, the class and the callback.
TEST_F(Lifecycle, ExceptionEndsOnlyThatCallbackAndIsLoggedWithItsPlace) {
    GameObject& go = Create("Archer");
    auto& t = go.AddComponent<Throwing>();
    Add(Create("after"), "N").recordUpdates = true;
    StepFrames(2);
    EXPECT_EQ(t.updates, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "N.Update"), 2);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Archer"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Throwing"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Update: bow string snapped"));
}

// The tree is root with children a and b, and a1 under a. Components are added in another order
// than the objects were made, which shows that results follow the tree, or for FindObjectOfType
// the objects' creation order.
TEST_F(Lifecycle, ComponentLookupsSelfThenParentsAndSelfThenDepthFirst) {
    GameObject& root = Create("root");
    GameObject& a = Create("a", &root.transform());
    GameObject& a1 = Create("a1", &a.transform());
    GameObject& b = Create("b", &root.transform());
    auto& inA1 = Add(a1, "a1");
    auto& inB = Add(b, "b");
    auto& inRoot = Add(root, "root");
    EXPECT_EQ(a1.GetComponentInParent<JournalingBehaviour>(), &inA1);
    EXPECT_EQ(a.GetComponentInParent<JournalingBehaviour>(), &inRoot);
    EXPECT_EQ(a.GetComponentInChildren<JournalingBehaviour>(), &inA1);
    std::vector<JournalingBehaviour*> all;
    root.GetComponentsInChildren(all);
    EXPECT_EQ(all, (std::vector<JournalingBehaviour*>{&inRoot, &inA1, &inB}));
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<JournalingBehaviour>(), &inRoot);
    // With a inactive its subtree drops out, leaving root and b. A size of 2 also shows that the
    // call replaces what the vector held, 3 entries before, instead of adding to it.
    root.GetComponentsInChildren(all);
    EXPECT_EQ(all.size(), 2u);
    root.GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(FindObjectOfType<JournalingBehaviour>(), &inRoot);  // objects in creation order
}

// The counter takes pauses and ignores resumes. The first pair of calls gives 1; after the reset
// and a frame a new pause gives 2, so the reset did not cut the world off.
TEST_F(Lifecycle, PlatformPauseReachesBehavioursAlsoAfterAnApplicationReset) {
    struct Listener : MonoBehaviour {
        int pauses = 0;
        void OnApplicationPause(bool p) override { pauses += p ? 1 : 0; }
    };
    auto& l = Create().AddComponent<Listener>();
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_EQ(l.pauses, 1);
    Application::Reset();
    StepFrames(1);
    Application::SetPaused(true);
    EXPECT_EQ(l.pauses, 2);
    // Application state is shared by the whole process, so the pause must not leak into the next
    // test.
    Application::Reset();
}

TEST_F(Lifecycle, ApplicationEventsReachActiveBehaviours) {
    struct Listener : MonoBehaviour {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto& l = Create().AddComponent<Listener>();
    GameObject& off = Create();
    off.SetActive(false);
    auto& silent = off.AddComponent<Listener>();
    world().SendApplicationPause(true);
    world().SendApplicationFocus(false);
    world().SendApplicationQuit();
    EXPECT_EQ(l.seen, (std::vector<std::string>{"pause", "blur", "quit"}));
    EXPECT_TRUE(silent.seen.empty());
}

struct StartCase {
    const char* name;
    // Done after the behaviour is made, before its first frame; `undo` sets it going again.
    void (*act)(JournalingBehaviour&, GameObject& parent);
    void (*undo)(JournalingBehaviour&, GameObject& parent);
    // False where act leaves the behaviour disabled or inactive, so that Start must wait for undo.
    bool startsInFirstFrame;
};

class StartTable : public Lifecycle, public ::testing::WithParamInterface<StartCase> {};

// The two frames after undo must bring a Start that was held back, but no second one where it has
// already run; the count is 1 in both cases.
TEST_P(StartTable, StartRunsOnceAndOnlyWhileEnabledAndActive) {
    const StartCase& c = GetParam();
    GameObject& parent = Create("parent");
    GameObject& go = Create("go", &parent.transform());
    auto& b = Add(go, "B");
    b.recordUpdates = false;
    c.act(b, parent);
    StepFrames(1);
    EXPECT_EQ(b.started(), c.startsInFirstFrame);
    c.undo(b, parent);
    StepFrames(2);
    EXPECT_TRUE(b.started());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B.Start"), 1);
}

void Nothing(JournalingBehaviour&, GameObject&) {}

// The lambdas capture nothing, so they convert to the plain function pointers of the table. The
// names become parts of test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartTable,
    ::testing::Values(
        StartCase{"untouched", Nothing, Nothing, true},
        StartCase{"disabled", [](JournalingBehaviour& b, GameObject&) { b.SetEnabled(false); },
                  [](JournalingBehaviour& b, GameObject&) { b.SetEnabled(true); }, false},
        StartCase{"disabledAndEnabledAgain",
                  [](JournalingBehaviour& b, GameObject&) {
                      // Off and on again before the frame leaves the pending Start in place.
                      b.SetEnabled(false);
                      b.SetEnabled(true);
                  },
                  Nothing, true},
        StartCase{"objectDeactivated", [](JournalingBehaviour& b, GameObject&) { b.gameObject().SetActive(false); },
                  [](JournalingBehaviour& b, GameObject&) { b.gameObject().SetActive(true); }, false},
        StartCase{"parentDeactivated", [](JournalingBehaviour&, GameObject& p) { p.SetActive(false); },
                  [](JournalingBehaviour&, GameObject& p) { p.SetActive(true); }, false},
        StartCase{"disabledThenObjectToggled",
                  [](JournalingBehaviour& b, GameObject&) {
                      // Toggling the object does not turn on a behaviour that was itself disabled;
                      // Start still waits for SetEnabled(true).
                      b.SetEnabled(false);
                      b.gameObject().SetActive(false);
                      b.gameObject().SetActive(true);
                  },
                  [](JournalingBehaviour& b, GameObject&) { b.SetEnabled(true); }, false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The platform's notifications arrive between frames as well as within them;
// an object destroyed earlier in the frame, or a behaviour destroyed on its
// own, hears none of them.
struct Heard : MonoBehaviour {
    explicit Heard(std::vector<std::string>& seen) : seen_(seen) {}
    void OnApplicationPause(bool p) override { seen_.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { seen_.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { seen_.push_back("quit"); }
    std::vector<std::string>& seen_;
};

struct GoneListenerCase {
    const char* name;
    void (*destroy)(Heard&);
};

class GoneListenerTable : public Lifecycle, public ::testing::WithParamInterface<GoneListenerCase> {};

// Destroy is deferred, so the going component still exists when the notices arrive; it has to be
// skipped because its destruction is pending, not because it is missing.
TEST_P(GoneListenerTable, ApplicationEventsSkipWhatWasDestroyedEarlierInTheFrame) {
    std::vector<std::string> gone;
    std::vector<std::string> kept;
    auto& going = Create("going").AddComponent<Heard>(gone);
    Create("kept").AddComponent<Heard>(kept);
    GetParam().destroy(going);
    Application::SetPaused(true);
    Application::SetFocus(false);
    world().SendApplicationQuit();
    EXPECT_TRUE(gone.empty());
    EXPECT_EQ(kept, (std::vector<std::string>{"pause", "blur", "quit"}));
    StepFrames(1);
    Application::Reset();
}

INSTANTIATE_TEST_SUITE_P(Destroyed, GoneListenerTable,
                         ::testing::Values(GoneListenerCase{"itsObject", [](Heard& h) { Destroy(&h.gameObject()); }},
                                           GoneListenerCase{"itself", [](Heard& h) { Destroy(&h); }}),
                         [](const ::testing::TestParamInfo<GoneListenerCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Its OnDisable turns its object straight back on; the OnEnable that causes
// starts a routine, which the deactivation that is unwinding must not stop.
struct Stubborn : MonoBehaviour {
    RoutineHandle routine;
    int enables = 0;
    // Does not end by itself, so IsRunning turns false just when something stops it.
    static Routine Forever() {
        for (;;) co_await NextFrame();
    }
    void OnEnable() override {
        ++enables;
        routine = StartCoroutine(Forever());
    }
    void OnDisable() override { gameObject().SetActive(true); }
};

// AddComponent gives the first OnEnable. SetActive(false) runs OnDisable, which calls
// SetActive(true) inside it, and so a second OnEnable: enables is 2 and the object ends up active
// although the outer call was asked to turn it off.
TEST_F(Lifecycle, ARoutineStartedWhenOnDisableActivatesItsObjectAgainKeepsRunning) {
    GameObject& go = Create("stubborn");
    auto& s = go.AddComponent<Stubborn>();
    StepFrames(1);
    go.SetActive(false);
    EXPECT_TRUE(go.activeSelf());
    EXPECT_TRUE(go.activeInHierarchy());
    EXPECT_EQ(s.enables, 2);
    EXPECT_TRUE(world().routines().IsRunning(s.routine));
    StepFrames(3);
    EXPECT_TRUE(world().routines().IsRunning(s.routine));
}

// Behaviours that override only some per-frame callbacks, made between
// others that are destroyed (their slots compacted away): each gets exactly
// the callbacks it overrides, every frame, in the order they were made.
struct OnlyUpdate : MonoBehaviour {
    explicit OnlyUpdate(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    void Update() override { journal.push_back(name + ".Update"); }
    Journal& journal;
    std::string name;
};
struct OnlyLateUpdate : MonoBehaviour {
    explicit OnlyLateUpdate(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    void LateUpdate() override { journal.push_back(name + ".LateUpdate"); }
    Journal& journal;
    std::string name;
};
struct Quiet : MonoBehaviour {};

// Quiet components take slots without getting calls. Removing q1 and then q2 moves the others
// down, and U and L must keep their own callbacks and their order after each move.
TEST_F(Lifecycle, EachBehaviourGetsTheCallbacksItOverridesAcrossCompactions) {
    GameObject& quiet1 = Create("q1");
    quiet1.AddComponent<Quiet>();
    Create("u").AddComponent<OnlyUpdate>(journal, "U");
    GameObject& quiet2 = Create("q2");
    quiet2.AddComponent<Quiet>();
    Create("l").AddComponent<OnlyLateUpdate>(journal, "L");
    StepFrames(2);
    EXPECT_EQ(journal, (Journal{"U.Update", "L.LateUpdate", "U.Update", "L.LateUpdate"}));

    DestroyImmediate(&quiet1);  // the slots move down at the end of the frame
    StepFrames(1);
    DestroyImmediate(&quiet2);
    Create("u2").AddComponent<OnlyUpdate>(journal, "U2");
    Create("q3").AddComponent<Quiet>();
    Create("a").AddComponent<JournalingBehaviour>(journal, "A");
    StepFrames(1);
    journal.clear();
    StepFrames(2);
    // Callbacks run one kind at a time, and within a kind in creation order: U, U2, A for Update,
    // then L, A for LateUpdate.
    const Journal frame{"A.FixedUpdate", "U.Update", "U2.Update", "A.Update", "L.LateUpdate", "A.LateUpdate"};
    Journal two = frame;
    // Copies from frame, since a vector must not be given a range of itself to insert.
    two.insert(two.end(), frame.begin(), frame.end());
    EXPECT_EQ(journal, two);
}

}  // namespace
