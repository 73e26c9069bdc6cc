// Destruction and activation walk hierarchies and component lists while the
// callbacks they run change them. One table: from inside every callback kind,
// one object destroys, re-parents, creates, activates or deactivates, and every
// object must still get each callback once, in order, stay in step with its
// parent, and be freed at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/CallbackJournal.h"
#include "support/WorldFixture.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/RoutineWaits.h"

using namespace engine;
using engine::testing::Journal;

namespace {

// Serves both as the name of the callback being journalled and as the moment at which an armed
// probe acts.
enum class Hook { Awake, OnEnable, Start, Update, OnDisable, OnDestroy };
enum class Act {
    DestroySelf,
    DestroyParent,
    DestroyNextSibling,
    DestroyImmediateNextSibling,
    DetachSelf,
    MoveSelfUnderOther,
    MoveNextSiblingUnderSelf,
    CreateChild,
    DeactivateSelf,
    ToggleSelf,
    DeactivateParent,
    ToggleParent,
    ToggleNextSibling,
};
enum class Ending { Destroy, SceneLoad };
// When the actor is armed: from its making, just before its parent is
// activated again (OnEnable inside the parent's walk), or just before the end
// (OnDisable inside the destruction's walk).
enum class Arm { AtStart, BeforeParentOn, BeforeEnding };

// The text ends up in the journal and is compared there with literals such as ".OnEnable" and
// "Start", so a changed spelling here would make the checks below miss their lines.
const char* Name(Hook h) {
    switch (h) {
        case Hook::Awake: return "Awake";
        case Hook::OnEnable: return "OnEnable";
        case Hook::Start: return "Start";
        case Hook::Update: return "Update";
        case Hook::OnDisable: return "OnDisable";
        case Hook::OnDestroy: return "OnDestroy";
    }
    return "";
}

const char* Name(Act a) {
    switch (a) {
        case Act::DestroySelf: return "DestroySelf";
        case Act::DestroyParent: return "DestroyParent";
        case Act::DestroyNextSibling: return "DestroyNextSibling";
        case Act::DestroyImmediateNextSibling: return "DestroyImmediateNextSibling";
        case Act::DetachSelf: return "DetachSelf";
        case Act::MoveSelfUnderOther: return "MoveSelfUnderOther";
        case Act::MoveNextSiblingUnderSelf: return "MoveNextSiblingUnderSelf";
        case Act::CreateChild: return "CreateChild";
        case Act::DeactivateSelf: return "DeactivateSelf";
        case Act::ToggleSelf: return "ToggleSelf";
        case Act::DeactivateParent: return "DeactivateParent";
        case Act::ToggleParent: return "ToggleParent";
        case Act::ToggleNextSibling: return "ToggleNextSibling";
    }
    return "";
}

class Probe;

// What every probe reports to: its journal line per callback, and a system it
// joins in OnEnable and leaves in OnDisable, the way cameras and trails do.
struct Stage {
    Journal journal;
    // Raw pointers on purpose: a probe freed without its OnDisable would stay behind here, and
    // ExpectInStep would find it through handles.
    std::set<Probe*> registered;
    // Entries are not erased when a probe goes; its Ref then reads as absent. A new probe at a
    // reused address overwrites the entry in its constructor.
    std::map<Probe*, Ref<Probe>> handles;
    std::vector<Ref<GameObject>> objects;  // every object a probe was put on
    Ref<GameObject> other;                 // a root outside the acting hierarchy
    // Numbers the labels of probes made by CreateChild, so that "made1" and "made2" have separate
    // lives in the journal although both objects are named "made".
    int made = 0;
};

class Probe : public MonoBehaviour {
public:
    // Reports to the stage at construction, not in Awake, so a probe that is destroyed before it
    // wakes is still tracked and checked for being freed.
    Probe(Stage& stage, std::string label) : stage_(stage), label_(std::move(label)) {
        stage_.handles[this] = Ref<Probe>(this);
        stage_.objects.emplace_back(gameObject());
    }

    // The act runs once, the first time `hook` is called.
    bool armed = false;
    Hook hook = Hook::Awake;
    Act act = Act::DestroySelf;
    // Replaced on each enabling, so ExpectInStep asks about the current routine and not one that
    // ended with an earlier OnDisable.
    RoutineHandle routine;  // started in the latest OnEnable

    void Awake() override { Note(Hook::Awake); }
    // Joins before acting, as a camera would; the act may undo it at once.
    void OnEnable() override {
        // If Note came first, an act that disabled the probe could run OnDisable's erase before
        // this insert, and a disabled probe would stay registered.
        stage_.registered.insert(this);
        routine = StartCoroutine(Forever());
        Note(Hook::OnEnable);
    }
    void Start() override { Note(Hook::Start); }
    void Update() override { Note(Hook::Update); }
    void OnDisable() override {
        // Leaves before acting. If the act enabled the probe again inside Note, an erase after it
        // would remove the new registration.
        stage_.registered.erase(this);
        Note(Hook::OnDisable);
    }
    void OnDestroy() override { Note(Hook::OnDestroy); }

    const std::string& label() const { return label_; }

private:
    // Does not end by itself, so a handle that is no longer running means that something stopped
    // it.
    static Routine Forever() {
        for (;;) co_await NextFrame();
    }

    // Reads the index at the time of the call, since earlier acts may have moved things. With a, b
    // and c under r, b has index 1, and 2 < 3 gives c; for c, 3 < 3 fails and the result is null.
    // A root has no sibling here either.
    GameObject* NextSibling() const {
        Transform* parent = transform().parent();
        if (parent == nullptr) return nullptr;
        const int next = transform().GetSiblingIndex() + 1;
        return next < parent->childCount() ? &parent->GetChild(next)->gameObject() : nullptr;
    }
    GameObject* Parent() const {
        Transform* parent = transform().parent();
        return parent != nullptr ? &parent->gameObject() : nullptr;
    }

    // The line is written before the act runs, so callbacks set off by the act appear after the
    // one that caused them. For b deactivating itself in Update, "b.Update" comes before
    // "b.OnDisable".
    void Note(Hook h) {
        stage_.journal.push_back(label_ + "." + Name(h));
        if (!armed || h != hook) return;
        // Disarmed before the act, because the act can lead back into this method with the same
        // hook. ToggleSelf in OnEnable, for instance, could otherwise keep switching the object
        // off and on without end.
        armed = false;
        GameObject& self = gameObject();
        switch (act) {
            case Act::DestroySelf: Destroy(&self); break;
            case Act::DestroyParent: Destroy(Parent()); break;
            case Act::DestroyNextSibling: Destroy(NextSibling()); break;
            case Act::DestroyImmediateNextSibling: DestroyImmediate(NextSibling()); break;
            case Act::DetachSelf: transform().SetParent(nullptr); break;
            case Act::MoveSelfUnderOther:
                // The other root may itself be gone by now, in which case the act does nothing.
                if (GameObject* o = stage_.other.get()) transform().SetParent(&o->transform());
                break;
            case Act::MoveNextSiblingUnderSelf:
                // Puts c under b while a walk over r's children may be under way, so the list
                // being walked gets shorter.
                if (GameObject* n = NextSibling()) n->transform().SetParent(&transform());
                break;
            case Act::CreateChild: {
                GameObject& child = GameObject::Create("made", &transform());
                // The new probe keeps armed at false, so it only journals and does not create
                // children of its own.
                child.AddComponent<Probe>(stage_, "made" + std::to_string(++stage_.made));
                break;
            }
            case Act::DeactivateSelf: self.SetActive(false); break;
            // Reads the object's own flag, not its state in the hierarchy. When b is disabled
            // because r was switched off, b's own flag is still true, so the toggle clears it and
            // b stays off when r returns.
            case Act::ToggleSelf: self.SetActive(!self.activeSelf()); break;
            case Act::DeactivateParent:
                if (GameObject* p = Parent()) p->SetActive(false);
                break;
            case Act::ToggleParent:
                if (GameObject* p = Parent()) p->SetActive(!p->activeSelf());
                break;
            case Act::ToggleNextSibling:
                if (GameObject* n = NextSibling()) n->SetActive(!n->activeSelf());
                break;
        }
    }

    Stage& stage_;
    std::string label_;
};

struct Case {
    Hook hook;
    Act act;
    Ending ending;
    Arm arm;
};

class ReentrantLifecycle : public engine::testing::WorldFixture, public ::testing::WithParamInterface<Case> {
protected:
    // Held by the fixture and not by the test body, because the probes refer to it and may still
    // report while WorldFixture::TearDown runs.
    Stage stage;

    // The scene builds nothing, so whatever is left after loading it comes from the test's own
    // objects.
    void SetUp() override { SceneManager::Register("AfterReentrantLifecycle", 900, [] {}); }
    void TearDown() override {
        WorldFixture::TearDown();
        SceneManager::Unregister("AfterReentrantLifecycle");
    }

    // The label is the object's name, so objects given a probe this way need distinct names; two
    // with one name would have their journal lines merged into one life.
    Probe& Put(GameObject& go) { return go.AddComponent<Probe>(stage, go.name()); }

    // Collects the probes whose Ref still holds. The raw pointers are good only until the next
    // call that may free something, so callers use them at once.
    std::vector<Probe*> LiveProbes() {
        std::vector<Probe*> out;
        for (auto& [pointer, ref] : stage.handles)
            if (ref) out.push_back(ref.get());
        return out;
    }

    // Whether the journal leaves this label enabled (OnEnable last of the two).
    bool EnabledPerJournal(const std::string& label) const {
        // Walks from the newest line back and stops at the first of the two. Whole lines are
        // compared, so "a1.OnEnable" does not count for "a". A label with neither line was not
        // enabled yet and gives false.
        for (auto it = stage.journal.rbegin(); it != stage.journal.rend(); ++it) {
            if (*it == label + ".OnEnable") return true;
            if (*it == label + ".OnDisable") return false;
        }
        return false;
    }

    // What must hold between any two calls made from outside the engine.
    void ExpectInStep(const char* when) {
        SCOPED_TRACE(when);
        for (const Ref<GameObject>& ref : stage.objects) {
            GameObject* go = ref.get();
            if (go == nullptr) continue;
            const Transform* parent = go->transform().parent();
            // Looking one level up is enough: the parent has a probe too and gets the same check
            // against its own parent, so agreement at each link covers the whole chain. A root
            // counts as having an active parent.
            const bool parentActive = parent == nullptr || parent->gameObject().activeInHierarchy();
            EXPECT_EQ(go->activeInHierarchy(), go->activeSelf() && parentActive) << go->name();
        }
        for (Probe* p : LiveProbes()) {
            // One that is marked for destruction but not yet freed is between states, so it is not
            // held to the journal.
            if (p->destroyPending() || p->gameObject().destroyPending()) continue;
            const bool enabled = EnabledPerJournal(p->label());
            EXPECT_EQ(enabled, p->isActiveAndEnabled()) << p->label();
            EXPECT_EQ(stage.registered.count(p), enabled ? 1u : 0u) << p->label();
            if (enabled) {
                // Checked in one direction only: an enabled probe must have its routine, while
                // nothing is claimed here about a disabled one.
                EXPECT_TRUE(world().routines().IsRunning(p->routine)) << p->label() << " lost its routine";
            }
        }
        // The system holds no probe that is gone.
        for (Probe* p : stage.registered) EXPECT_TRUE(stage.handles.at(p)) << "a freed probe is still registered";
    }

    // Each label's life: Awake first and once; OnEnable and OnDisable take
    // turns; Start once, while enabled; Update only while enabled and after
    // Start; OnDestroy last, once, exactly when Awake ran.
    void ExpectWellFormedLives() {
        std::map<std::string, std::vector<std::string>> lives;
        for (const std::string& line : stage.journal) {
            // Splits at the first dot, so "made1.OnEnable" adds "OnEnable" to the life of "made1".
            // Labels must therefore hold no dot.
            const auto dot = line.find('.');
            lives[line.substr(0, dot)].push_back(line.substr(dot + 1));
        }
        for (const auto& [label, calls] : lives) {
            SCOPED_TRACE(label);
            // Four flags replay one label's calls as a small state machine. The first broken rule
            // returns from the method, so labels after it are not looked at.
            bool awake = false, enabled = false, started = false, destroyed = false;
            for (const std::string& c : calls) {
                ASSERT_FALSE(destroyed) << c << " after OnDestroy";
                if (c == "Awake") {
                    ASSERT_FALSE(awake) << "second Awake";
                    awake = true;
                } else if (c == "OnEnable") {
                    ASSERT_TRUE(awake && !enabled) << "OnEnable out of turn";
                    enabled = true;
                } else if (c == "OnDisable") {
                    ASSERT_TRUE(enabled) << "OnDisable out of turn";
                    enabled = false;
                } else if (c == "Start") {
                    ASSERT_TRUE(enabled && !started) << "Start out of turn";
                    started = true;
                } else if (c == "Update") {
                    ASSERT_TRUE(enabled && started) << "Update while disabled or before Start";
                } else if (c == "OnDestroy") {
                    ASSERT_TRUE(awake && !enabled) << "OnDestroy before OnDisable";
                    destroyed = true;
                }
            }
            // Rejects a probe that woke but got no OnDestroy. One that was destroyed before waking
            // wrote no lines, has no entry in lives and so passes.
            EXPECT_EQ(destroyed, awake) << "every awoken probe gets OnDestroy once";
        }
    }
};

TEST_P(ReentrantLifecycle, EveryObjectGetsEachCallbackOnceStaysInStepAndIsFreed) {
    const Case c = GetParam();
    // r ─┬─ a ── a1
    //    ├─ b ── b1      b acts
    //    └─ c
    // other
    world().HoldCallbacks();
    GameObject& r = Create("r");
    GameObject& a = Create("a", &r.transform());
    Create("a1", &a.transform());
    GameObject& b = Create("b", &r.transform());
    Create("b1", &b.transform());
    Create("c", &r.transform());
    stage.other = Ref<GameObject>(Create("other"));
    std::vector<GameObject*> built;
    // Gathers the objects first, so that adding components happens outside the world's own walk.
    world().ForEachGameObject([&](GameObject& go) { built.push_back(&go); });
    // The act may free r or b, so after the callbacks are released the test reaches them only
    // through these handles, not through the references above.
    const Ref<GameObject> root(r);
    const Ref<GameObject> actor(b);
    Ref<Probe> acting;
    for (GameObject* go : built) {
        Probe& p = Put(*go);
        if (go == &b) {
            acting = Ref<Probe>(p);
            p.hook = c.hook;
            p.act = c.act;
        }
    }
    // Does nothing if the actor is already gone. Each case has one Arm value, so just one of the
    // three calls below can arm it.
    auto arm = [&](Arm when) {
        if (Probe* p = acting.get(); p != nullptr && c.arm == when) p->armed = true;
    };
    // Done before the release, so that the held Awake and first OnEnable find the act ready.
    arm(Arm::AtStart);
    world().ReleaseCallbacks();
    ExpectInStep("built");

    // Start and Update need a frame to run, so acts hooked to them first get their turn here.
    StepFrames(2);
    ExpectInStep("after two frames");

    if (GameObject* g = root.get()) {
        // Takes b down through its parent's walk. An OnDisable act armed at the start happens here
        // at the latest, if b is still enabled under r.
        g->SetActive(false);
        ExpectInStep("root deactivated");
    }
    arm(Arm::BeforeParentOn);
    if (GameObject* g = root.get()) {
        g->SetActive(true);
        ExpectInStep("root activated");
    }
    // Asks the handle again, since the step before may have freed the actor. From here b is
    // switched by its own flag and not through its parent.
    if (GameObject* self = actor.get()) {
        self->SetActive(false);
        ExpectInStep("actor deactivated");
    }
    if (GameObject* self = actor.get()) {
        self->SetActive(true);
        ExpectInStep("actor activated");
    }
    StepFrames(1);
    ExpectInStep("a frame later");
    arm(Arm::BeforeEnding);

    if (c.ending == Ending::SceneLoad) {
        SceneManager::LoadScene("AfterReentrantLifecycle");
        // A load takes effect at the end of a frame, so this step carries out the unload that the
        // next line checks.
        StepFrames(1);
        // Objects made by the unload's own callbacks go with it.
        for (const Ref<GameObject>& ref : stage.objects) EXPECT_FALSE(ref) << "survived the unload";
    } else {
        // Objects refused a parent that was going stay as roots: destroy
        // whatever lives until nothing does.
        for (int round = 0; round < 4 && world().gameObjectCount() > 0; ++round) {
            for (const Ref<GameObject>& ref : stage.objects)
                if (GameObject* go = ref.get(); go != nullptr && go->transform().parent() == nullptr) Destroy(go);
            StepFrames(1);
        }
    }
    StepFrames(1);
    EXPECT_EQ(world().gameObjectCount(), 0);
    for (const Ref<GameObject>& ref : stage.objects) EXPECT_FALSE(ref);
    EXPECT_TRUE(stage.registered.empty());
    // Also catches routines whose probe has been freed, which ExpectInStep cannot see because it
    // asks living probes only.
    EXPECT_EQ(world().routines().runningCount(), 0u);
    // Must come last: a probe that is still alive has woken without an OnDestroy and would fail
    // the final check of its life.
    ExpectWellFormedLives();
}

// Crosses 8 moments with 13 acts and 2 endings, which makes 208 cases.
std::vector<Case> AllCases() {
    struct When {
        Hook hook;
        Arm arm;
    };
    // OnEnable and OnDisable are listed twice because they come more than once in a life, and a
    // later one is reached by another path through the engine.
    const When whens[] = {{Hook::Awake, Arm::AtStart},          {Hook::OnEnable, Arm::AtStart},
                          {Hook::OnEnable, Arm::BeforeParentOn}, {Hook::Start, Arm::AtStart},
                          {Hook::Update, Arm::AtStart},          {Hook::OnDisable, Arm::AtStart},
                          {Hook::OnDisable, Arm::BeforeEnding},  {Hook::OnDestroy, Arm::AtStart}};
    std::vector<Case> cases;
    for (const When& w : whens)
        for (Act a : {Act::DestroySelf, Act::DestroyParent, Act::DestroyNextSibling, Act::DestroyImmediateNextSibling,
                      Act::DetachSelf, Act::MoveSelfUnderOther, Act::MoveNextSiblingUnderSelf, Act::CreateChild,
                      Act::DeactivateSelf, Act::ToggleSelf, Act::DeactivateParent, Act::ToggleParent,
                      Act::ToggleNextSibling})
            for (Ending e : {Ending::Destroy, Ending::SceneLoad}) cases.push_back({w.hook, a, e, w.arm});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Callbacks, ReentrantLifecycle, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest needs a distinct name for each case, and without this
                             // part the two OnEnable moments would share one. A full name reads
                             // "InOnEnableOfParentOn_DetachSelf_ThenDestroy".
                             const char* arm = info.param.arm == Arm::AtStart          ? ""
                                               : info.param.arm == Arm::BeforeParentOn ? "OfParentOn"
                                                                                       : "OfEnding";
                             return std::string("In") + Name(info.param.hook) + arm + "_" + Name(info.param.act) +
                                    (info.param.ending == Ending::Destroy ? "_ThenDestroy" : "_ThenSceneLoad");
                         });

}  // namespace
