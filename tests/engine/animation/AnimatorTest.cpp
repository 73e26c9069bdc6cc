// The Animator on a scene object, stepped by the world's frame loop: clip
// events reach registered methods, state behaviours see enter/update/exit,
// root motion moves the object or goes to OnAnimatorMove, and disabling,
// Rebind and layer weights behave as game code expects.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/WorldFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/animation/StateMachineBehaviourRegistry.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using engine::testing::WorldFixture;

// Turns controller JSON into an asset. The EXPECT prints the loader's error text before value() is
// reached. The file argument only labels the asset: the unregistered-behaviour test looks for
// "enemy.controller.json" in the logged message, so changing the default breaks that test.
AnimatorControllerAsset Load(const char* json, const char* file = "enemy.controller.json") {
    auto result = AnimatorControllerLoader::FromJson(json, file);
    EXPECT_TRUE(result) << result.error();
    return result.value();
}

// An enemy body: a looping attack that shoots twice per loop, a one-shot
// death, and a hit-reaction layer.
const char* kEnemyBody = R"({
  "parameters": [
    {"name": "Attack", "type": "trigger"}, {"name": "Die", "type": "trigger"},
    {"name": "WeaponInt", "type": "int", "default": 0}, {"name": "isMoving", "type": "bool"},
    {"name": "Locomotion", "type": "float", "default": 1.0}
  ],
  "layers": [
    {"name": "Base", "defaultState": "Idle", "states": [
      {"name": "Idle", "clip": {"length": 1.0, "loop": true}, "behaviours": ["Probe"],
       "transitions": [ {"to": "Shooting", "duration": 0.0625, "conditions": [ {"mode": "If", "parameter": "Attack"} ]},
                        {"to": "Walk", "conditions": [ {"mode": "If", "parameter": "isMoving"} ]} ]},
      {"name": "Walk", "clip": {"length": 1.0, "loop": true, "rootVelocity": [0, 0, 2.0]},
       "transitions": [ {"to": "Idle", "conditions": [ {"mode": "IfNot", "parameter": "isMoving"} ]} ]},
      {"name": "Shooting", "clip": {"length": 0.5, "loop": true, "events": [
          {"time": 0.125, "function": "Shoot"}, {"time": 0.375, "function": "Shoot"} ]}, "behaviours": ["Probe"]},
      {"name": "Dying", "clip": {"length": 0.25, "events": [ {"time": 0.25, "function": "Die"} ]}}
    ], "anyState": [ {"to": "Dying", "conditions": [ {"mode": "If", "parameter": "Die"} ]} ]},
    {"name": "Hit", "weight": 0.0, "states": [ {"name": "None", "behaviours": ["Probe"]} ]}
  ]
})";

// Shared by all Probe instances, because the tests register only the type and hold no Probe they
// could read from. It outlives a single test, so the fixture constructor empties it.
std::vector<std::string>& ProbeLog() {
    static std::vector<std::string> log;
    return log;
}

struct Probe final : StateMachineBehaviour {
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override { Note("enter", info, layer); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int layer) override { Note("update", info, layer); }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int layer) override { Note("exit", info, layer); }
    // Writes lines such as "12 enter Idle layer 0", with the frame number first so that tests can
    // check timing as well as order. A state other than Idle and Shooting is written as "None",
    // which also covers the Swing state of kTwoHits.
    static void Note(const char* what, const AnimatorStateInfo& info, int layer) {
        const char* name = info.IsName("Idle") ? "Idle" : info.IsName("Shooting") ? "Shooting" : "None";
        ProbeLog().push_back(std::to_string(Time::frameCount()) + " " + what + " " + name + " layer " +
                             std::to_string(layer));
    }
};

// Receives the body's clip events, like the enemy model does.
struct Body final : MonoBehaviour {
    // Clip events carry a function name as text. The name registered here has to match the
    // "function" value in the JSON exactly.
    Body() {
        RegisterMethod("Shoot", &Body::Shoot);
        RegisterMethod("Die", &Body::Die);
    }
    // Keeps the frame number and not just a count, so a test can tell a late shot from a lost one.
    void Shoot() { shots.push_back(Time::frameCount()); }
    void Die() { deaths.push_back(Time::frameCount()); }
    std::vector<std::int64_t> shots;
    std::vector<std::int64_t> deaths;
};

class AnimatorTest : public WorldFixture {
protected:
    AnimatorTest() {
        // The name has to be registered before a test builds its animator, since an unknown type
        // is reported while the body is being made. Tests that need another behaviour register it
        // under the same name afterwards and so replace Probe for the same JSON.
        StateMachineBehaviourRegistry::Register<Probe>("Probe");
        ProbeLog().clear();
    }
    // Removes whatever type holds the name by then, be it Probe, Thrower or Swapper. One test has
    // already unregistered it, so a second removal must do no harm.
    ~AnimatorTest() override { StateMachineBehaviourRegistry::Unregister("Probe"); }

    // Builds the object most tests use and fills in body and animator. Nothing has been stepped
    // when it returns, so parameters set right after it are seen by the first frame.
    GameObject& MakeBody(const char* json = kEnemyBody) {
        GameObject& go = Create("Body");
        body = &go.AddComponent<Body>();
        animator = &go.AddComponent<Animator>(Load(json));
        return go;
    }
    // Frame number the next Step will have.
    std::int64_t NextFrame() const { return Time::frameCount() + 1; }

    // Stays null in tests that build their own object without MakeBody. Both pointers are borrowed
    // from the object and are good only as long as it lives.
    Body* body = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggeredAttackShootsTwicePerLoopAtTheRightFrames) {
    MakeBody();
    StepFrames(2);
    // Only stored here. The transition out of Idle is taken when the next frame evaluates the
    // layer, which is why start is read before stepping.
    animator->SetTrigger("Attack");
    const std::int64_t start = NextFrame();  // Shooting is entered in this frame
    StepFrames(1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Shooting"));
    StepFrames(64);  // two loops of 32 frames
    // Events at 0.125 s and 0.375 s of a 0.5 s loop: 8 and 24 frames in, every 32 frames.
    const std::vector<std::int64_t> expected = {start + 8, start + 24, start + 40, start + 56};
    EXPECT_EQ(body->shots, expected);
    // The state answers to its name with the layer in front as well as to the plain "Shooting"
    // used above.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base.Shooting"));
    EXPECT_FALSE(animator->GetBool("Attack")) << "the trigger is used up";
}

TEST_F(AnimatorTest, StateBehavioursSeeEnterUpdateAndExitWithTheirLayer) {
    MakeBody();
    const std::int64_t f = NextFrame();
    StepFrames(2);
    animator->SetTrigger("Attack");
    // Two frames plus these five cover f to f + 6. The fade starts in f + 2 and needs 0.0625 x 64
    // = 4 more frames, so it ends in f + 6.
    StepFrames(5);  // the transition takes 4 frames (0.0625 s)
    const auto n = [&](std::int64_t k) { return std::to_string(f + k) + " "; };
    // Rules this list fixes: a state gets no update in the frame it is entered, both states update
    // during a fade, and the state left gets exit in place of its last update. In the frame a fade
    // starts, the new state's enter comes before the old state's update. Layer 1 follows layer 0
    // and gets its calls although its weight is 0.
    const std::vector<std::string> expected = {
        n(0) + "enter Idle layer 0",     n(0) + "enter None layer 1",     n(1) + "update Idle layer 0",
        n(1) + "update None layer 1",    n(2) + "enter Shooting layer 0", n(2) + "update Idle layer 0",
        n(2) + "update None layer 1",    n(3) + "update Idle layer 0",    n(3) + "update Shooting layer 0",
        n(3) + "update None layer 1",    n(4) + "update Idle layer 0",    n(4) + "update Shooting layer 0",
        n(4) + "update None layer 1",    n(5) + "update Idle layer 0",    n(5) + "update Shooting layer 0",
        n(5) + "update None layer 1",    n(6) + "exit Idle layer 0",      n(6) + "update Shooting layer 0",
        n(6) + "update None layer 1",
    };
    EXPECT_EQ(ProbeLog(), expected);
}

TEST_F(AnimatorTest, DeathEventFiresOnceAtTheClipsEnd) {
    MakeBody();
    StepFrames(1);
    animator->SetTrigger("Die");
    const std::int64_t entered = NextFrame();
    // The event sits at the clip's very end, 0.25 s or 16 frames in. The clip does not loop, so
    // the other 44 frames must not fire it again while the state holds its last pose.
    StepFrames(60);
    EXPECT_EQ(body->deaths, (std::vector<std::int64_t>{entered + 16}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Dying"));
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesAndKeepsWhatIsSetMeanwhile) {
    MakeBody();
    // Four frames of a 1 s loop bring the normalized time to 0.0625. It is not zero, so a reset on
    // disabling would show up as well as further playing.
    StepFrames(4);
    animator->SetEnabled(false);
    const float frozen = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    animator->SetTrigger("Attack");
    animator->SetInteger("WeaponInt", 1);
    animator->SetLayerWeight(1, 0.5f);
    // Long enough for the attack to be entered and to shoot twice if the animator were still
    // running.
    StepFrames(40);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, frozen);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(body->shots.empty());
    EXPECT_EQ(animator->GetInteger("WeaponInt"), 1);
    animator->SetEnabled(true);
    StepFrames(1);
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Shooting")) << "the trigger set while disabled fires";
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
}

TEST_F(AnimatorTest, AnimatorOnAnInactiveObjectIsFrozenToo) {
    GameObject& go = MakeBody();
    animator->SetTrigger("Attack");
    // The attack is entered in the first of these frames and is one frame old after the second,
    // well short of its first shot at 8 frames.
    StepFrames(2);
    go.SetActive(false);
    // Two whole loops, which would give four shots if the object's inactive state did not stop the
    // animator.
    StepFrames(64);
    go.SetActive(true);
    EXPECT_TRUE(body->shots.empty());
}

TEST_F(AnimatorTest, RebindReturnsToDefaultStatesParametersAndWeights) {
    MakeBody();
    animator->SetTrigger("Attack");
    animator->SetInteger("WeaponInt", 1);
    animator->SetFloat("Locomotion", 0.2f);
    animator->SetLayerWeight(1, 1.0f);
    // The attack is taken in the first frame and its fade ends four frames later, so Shooting is
    // the current state by now and Rebind has something to undo.
    StepFrames(10);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shooting"));
    // Left pending on purpose: Rebind has to drop a trigger that no transition has used yet, or
    // the body would die right after the reset.
    animator->SetTrigger("Die");
    animator->Rebind();
    // No frame is stepped between Rebind and these checks, so the reset must be complete when the
    // call returns. The expected values are the JSON defaults: 0 for WeaponInt, 1.0 for Locomotion
    // and weight 0.0 for layer 1.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetInteger("WeaponInt"), 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("Locomotion"), 1.0f);
    EXPECT_FALSE(animator->GetBool("Die"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
    // Empties the lines of the first ten frames, so that front() is the first call made after the
    // rebind.
    ProbeLog().clear();
    StepFrames(1);
    EXPECT_EQ(ProbeLog().front(), std::to_string(Time::frameCount()) + " enter Idle layer 0")
        << "the default state is entered afresh";
}

TEST_F(AnimatorTest, LayerWeightIsClampedToZeroToOne) {
    MakeBody();
    const struct {
        float set, read;
    } cases[] = {{1.5f, 1.0f}, {-0.25f, 0.0f}, {0.33f, 0.33f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        animator->SetLayerWeight(1, c.set);
        EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), c.read) << c.set;
    }
    // The JSON gives the base layer no weight. It reads as 1, and the writes to layer 1 leave it
    // alone.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
}

TEST_F(AnimatorTest, ParametersByHashAndUnknownNamesWarn) {
    MakeBody();
    // The hash depends on the name alone and not on an animator, so one static value serves any
    // number of them.
    static const int kWeapon = Animator::StringToHash("WeaponInt");
    animator->SetInteger(kWeapon, 1);
    EXPECT_EQ(animator->GetInteger("WeaponInt"), 1);
    animator->SetFloat("NoSuchThing", 1.0f);
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "SetFloat: no parameter \"NoSuchThing\""));
    // The name exists but belongs to an int. The write is refused with a warning and not
    // converted, so the value below is still 1 and not 2.
    animator->SetFloat("WeaponInt", 2.0f);
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "\"WeaponInt\" is of another type"));
    EXPECT_EQ(animator->GetInteger(kWeapon), 1);
}

struct WriteLog final : AnimatorParameterObserver {
    // Copies the record, so the tests can read it after the call that reported it has returned.
    void OnParameterWrite(const Animator&, const AnimatorParameterWrite& w) override { writes.push_back(w); }
    std::vector<AnimatorParameterWrite> writes;
};

TEST_F(AnimatorTest, AnObserverSeesEveryParameterWrite) {
    MakeBody();
    WriteLog writes;
    // The animator is given a pointer to a local of this test and outlives it, so the observer has
    // to be taken off before the test ends.
    animator->SetParameterObserver(&writes);
    animator->SetFloat("Locomotion", 0.2f);
    animator->SetBool("isMoving", true);
    animator->SetTrigger(Animator::StringToHash("Attack"));
    // A write to an unknown parameter is still reported, with the value that was asked for and
    // applied set to false.
    animator->SetInteger("Missing", 3);
    animator->SetParameterObserver(nullptr);
    // Comes after the observer is removed, so it must not be recorded: five writes were made and
    // four are expected.
    animator->SetBool("isMoving", false);
    ASSERT_EQ(writes.writes.size(), 4u);
    EXPECT_EQ(writes.writes[0].nameHash, Animator::StringToHash("Locomotion"));
    EXPECT_FLOAT_EQ(writes.writes[0].floatValue, 0.2f);
    EXPECT_TRUE(writes.writes[1].boolValue);
    EXPECT_EQ(writes.writes[2].type, AnimatorControllerParameterType::Trigger);
    EXPECT_TRUE(writes.writes[2].applied);
    EXPECT_EQ(writes.writes[3].intValue, 3);
    EXPECT_FALSE(writes.writes[3].applied);
}

TEST_F(AnimatorTest, AnEventWithoutReceiverWarnsOnceAndIsSkipped) {
    GameObject& go = Create("Body");
    // No component here registers "Shoot", so the clip's events have nowhere to go.
    animator = &go.AddComponent<Animator>(Load(kEnemyBody));
    animator->SetTrigger("Attack");
    // Shooting is entered in frame 1, so shots are due in frames 9, 25, 41, 57, 73 and 89. Six
    // events without a receiver must give a single warning, not one per event.
    StepFrames(100);
    int warnings = 0;
    for (const LogEntry& e : log().entries())
        if (e.level == LogLevel::Warning && e.message.find("\"Shoot\"") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log().Contains("has no receiver"));
}

TEST_F(AnimatorTest, AnUnregisteredBehaviourTypeIsReportedWithTheFile) {
    // Has to come before MakeBody, because the error is expected as soon as the body is made,
    // before any frame is stepped.
    StateMachineBehaviourRegistry::Unregister("Probe");
    MakeBody();
    EXPECT_TRUE(log().Contains(LogLevel::Error, "enemy.controller.json: state \"Base.Idle\": no state behaviour type \"Probe\""));
    StepFrames(3);  // and plays without it
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, PlayAndCrossFadeByName) {
    MakeBody();
    StepFrames(1);
    // The third argument is normalized time: a quarter of the 0.5 s clip. Play switches without a
    // fade, and the frame after it then adds 1/64 s, or 0.03125 of the clip, giving 0.28125.
    animator->Play("Shooting", 0, 0.25f);
    StepFrames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shooting"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f + (1.0f / 64.0f) / 0.5f);
    // The duration is in seconds, so 0.125 s is 8 frames. After one frame the fade is still
    // running, and after eight more it is over.
    animator->CrossFadeInFixedTime("Idle", 0.125f);
    StepFrames(1);
    EXPECT_TRUE(animator->IsInTransition(0));
    StepFrames(8);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->Play("Nowhere");
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "no state \"Nowhere\""));
}

// --- root motion -------------------------------------------------------------------

TEST_F(AnimatorTest, RootMotionMovesTheObjectAlongItsFacingWhenApplied) {
    GameObject& go = MakeBody();
    // The clip's root velocity points along the object's own z axis. Turned by 90 degrees, it has
    // to come out as world x, which tells local motion from world motion.
    go.transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));  // facing +x
    animator->SetApplyRootMotion(true);
    animator->SetBool("isMoving", true);
    StepFrames(1);  // Walk starts after this frame's advance
    StepFrames(32);
    // 2 units/s for 32 frames of 1/64 s.
    EXPECT_NEAR(go.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(go.transform().position().z, 0.0f, 1e-4f);
    // Velocity and delta are in world space too, and the delta covers just the last frame: 2 / 64
    // = 0.03125 units.
    EXPECT_NEAR(animator->velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(animator->deltaPosition().x, 2.0f / 64.0f, 1e-5f);
}

TEST_F(AnimatorTest, RootMotionTurnsAndMovesAlongTheNewFacing) {
    GameObject& go = Create("Turner");
    // With no defaultState named, the layer starts in its first state.
    animator = &go.AddComponent<Animator>(Load(R"({"layers": [ {"name": "Base", "states": [
      {"name": "TurnWalk", "clip": {"length": 1.0, "loop": true, "rootVelocity": [0, 0, 1.0], "rootAngularSpeed": 90}}
    ]} ]})"));
    animator->SetApplyRootMotion(true);
    // The default state already advances in the first frame, so 64 frames give the full second.
    // Walk in the test above is entered by a transition and needs one frame more.
    StepFrames(64);  // a quarter turn in one second
    EXPECT_NEAR(go.transform().eulerAngles().y, 90.0f, 1e-2f);
    EXPECT_NEAR(animator->deltaRotation().eulerAngles().y, 90.0f / 64.0f, 1e-3f);
    // It walked a quarter circle of radius 2/pi: ends at (r, 0, r).
    const float r = 2.0f / 3.14159265f;
    // The path is made of 64 straight steps of 1/64 unit and not a true arc, so it matches the
    // circle only roughly.
    EXPECT_NEAR(go.transform().position().x, r, 1e-2f);
    EXPECT_NEAR(go.transform().position().z, r, 1e-2f);
}

TEST_F(AnimatorTest, RootMotionIsNotAppliedWhenSwitchedOff) {
    GameObject& go = MakeBody();
    animator->SetBool("isMoving", true);
    // Apply-root-motion was not switched on. The object must stay where it is although Walk has
    // been playing for 19 of these frames.
    StepFrames(20);
    EXPECT_FLOAT_EQ(go.transform().position().z, 0.0f);
    EXPECT_NEAR(animator->deltaPosition().z, 2.0f / 64.0f, 1e-6f) << "it is still computed";
}

struct RootMotionTaker final : MonoBehaviour {
    // Needs an Animator on the same object and a parent above it, as neither pointer is checked.
    // The object is carried along with its parent, so its own local position stays at zero.
    void OnAnimatorMove() override {
        ++calls;
        auto* a = GetComponent<Animator>();
        lastRoot = a->rootPosition();
        // Moves the parent, as the player model moves the player.
        transform().parent()->SetPosition(Vector3(lastRoot.x, 0.0f, lastRoot.z));
    }
    int calls = 0;
    Vector3 lastRoot;
};

TEST_F(AnimatorTest, OnAnimatorMoveTakesOverRootMotion) {
    GameObject& player = Create("Player");
    GameObject& model = Create("Model", &player.transform());
    animator = &model.AddComponent<Animator>(Load(kEnemyBody));
    auto& taker = model.AddComponent<RootMotionTaker>();
    animator->SetApplyRootMotion(true);
    animator->SetBool("isMoving", true);
    // One frame to enter Walk and 32 that move: 32 x 2 / 64 = 1 unit. The hook is called in the
    // first frame as well, hence 33 calls.
    StepFrames(33);
    EXPECT_EQ(taker.calls, 33);
    EXPECT_NEAR(player.transform().position().z, 1.0f, 1e-4f) << "the hook moved the parent";
    EXPECT_NEAR(model.transform().localPosition().z, 0.0f, 1e-6f) << "the animator moved nothing itself";
}

// Bones are children the animator never writes: a late update may pose them.
struct AimBone final : MonoBehaviour {
    // Poses the first child, so the object must have one before its first LateUpdate.
    void LateUpdate() override { transform().GetChild(0)->SetLocalEulerAngles(Vector3(0.0f, 30.0f, 0.0f)); }
};

TEST_F(AnimatorTest, LateUpdateMayOverwriteBones) {
    GameObject& go = MakeBody();
    GameObject& bone = Create("Spine", &go.transform());
    go.AddComponent<AimBone>();
    animator->SetTrigger("Attack");
    // The fade into Shooting is still running here, so the bone's pose has to last while the
    // animator is busy.
    StepFrames(3);
    EXPECT_NEAR(bone.transform().localEulerAngles().y, 30.0f, 1e-3f);
}

// Calls into the animator from a clip event and from a state behaviour.
struct Reentrant final : MonoBehaviour {
    Reentrant() { RegisterMethod("Shoot", &Reentrant::Shoot); }
    void Shoot() {
        auto* a = GetComponent<Animator>();
        ASSERT_NE(a->currentEvent(), nullptr);
        EXPECT_EQ(a->currentEvent()->functionName, "Shoot");
        // Resets the state machine while it is still handing out this very event. The animator has
        // to notice on return and not carry on with the state it was playing.
        a->Rebind();
        ++shots;
    }
    int shots = 0;
};

TEST_F(AnimatorTest, AnEventMayRebindItsAnimator) {
    GameObject& go = Create("Body");
    animator = &go.AddComponent<Animator>(Load(kEnemyBody));
    auto& r = go.AddComponent<Reentrant>();
    animator->SetTrigger("Attack");
    // The shot comes in frame 9. The rebind goes back to Idle with the trigger used up, so the
    // frames left play Idle and nothing shoots again.
    StepFrames(20);
    EXPECT_EQ(r.shots, 1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(animator->currentEvent(), nullptr);
}

// Game code sets parameters in Update; the animation phase runs before LateUpdate.
struct Driver final : MonoBehaviour {
    void Update() override {
        // Fires in one chosen frame only; LateUpdate looks at the animator in that same frame.
        if (Time::frameCount() == fireAt) GetComponent<Animator>()->SetTrigger("Attack");
    }
    void OnAnimatorMove() override { order.push_back("move"); }
    void LateUpdate() override {
        order.push_back("late");
        if (Time::frameCount() == fireAt) sawTransition = GetComponent<Animator>()->IsInTransition(0);
    }
    std::int64_t fireAt = 0;
    bool sawTransition = false;
    std::vector<std::string> order;
};

TEST_F(AnimatorTest, AnimationRunsBetweenUpdateAndLateUpdate) {
    GameObject& go = MakeBody();
    Driver& d = go.AddComponent<Driver>();
    d.fireAt = NextFrame() + 1;
    StepFrames(3);
    EXPECT_TRUE(d.sawTransition) << "a trigger set in Update is taken in the same frame";
    // The hook is called once per frame although root motion is not switched on here, and it comes
    // before LateUpdate each time.
    EXPECT_EQ(d.order, (std::vector<std::string>{"move", "late", "move", "late", "move", "late"}));
}

TEST_F(AnimatorTest, EventArgumentIsReadableDuringTheCall) {
    struct Reader final : MonoBehaviour {
        Reader() { RegisterMethod("SetWeapon", &Reader::SetWeapon); }
        void SetWeapon() {
            const AnimationEvent* e = GetComponent<Animator>()->currentEvent();
            // -1 stands for no current event or an argument that is not an int, so a wrong kind
            // cannot pass for the expected 1.
            values.push_back(e != nullptr && e->argument == AnimationEventArgument::Int ? e->intParameter : -1);
        }
        std::vector<int> values;
    };
    GameObject& go = Create("Body");
    auto& reader = go.AddComponent<Reader>();
    go.AddComponent<Animator>(Load(R"({"layers": [ {"name": "Base", "states": [
      {"name": "Equip", "clip": {"length": 0.25, "events": [ {"time": 0.0625, "function": "SetWeapon", "int": 1} ]}}
    ]} ]})"));
    // The event is due 4 frames in. The clip ends after 16 frames without looping, so one value is
    // expected.
    StepFrames(20);
    EXPECT_EQ(reader.values, std::vector<int>{1});
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndZeroHoldsIt) {
    MakeBody();
    const struct {
        float speed;
        float normalizedAfter16Frames;
    } cases[] = {{1.0f, 0.25f}, {2.0f, 0.5f}, {0.0f, 0.0f}, {-3.0f, 0.0f}};
    for (const auto& c : cases) {
        // Brings the time back to zero between cases, or each result would include the one before.
        animator->Rebind();
        animator->SetSpeed(c.speed);
        StepFrames(16);
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, c.normalizedAfter16Frames) << c.speed;
    }
}

struct Thrower final : StateMachineBehaviour {
    // Idle, Shooting and the Hit layer's state all carry this behaviour, so each entry throws, on
    // both layers.
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { throw std::runtime_error("bad enter"); }
};

TEST_F(AnimatorTest, AThrowingStateBehaviourIsLoggedAndPlayGoesOn) {
    // Takes over the name the fixture gave to Probe, so kEnemyBody builds Throwers without a JSON
    // of its own.
    StateMachineBehaviourRegistry::Register<Thrower>("Probe");
    MakeBody();
    animator->SetTrigger("Attack");
    // The third shot would come in frame 41, just past the end, which leaves exactly two.
    StepFrames(40);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "bad enter"));
    EXPECT_EQ(body->shots.size(), 2u) << "Shooting entered in frame 1 shoots in frames 9 and 25";
}

struct Swapper final : StateMachineBehaviour {
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
        // Drops the controller that owns this behaviour from inside its own callback. The new one
        // has no behaviours, so this does not repeat itself.
        a.SetRuntimeAnimatorController(Load(R"({"layers": [ {"name": "Base", "states": [ {"name": "Other"} ]} ]})"));
        ++entered;  // still alive after its animator dropped it
    }
    int entered = 0;
};

TEST_F(AnimatorTest, AStateBehaviourMayReplaceTheController) {
    StateMachineBehaviourRegistry::Register<Swapper>("Probe");
    MakeBody();
    StepFrames(3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Other"));
    // The enemy body has two layers, so the count shrinks while a frame is being evaluated. Going
    // on with the old layers would reach into a controller no longer in use.
    EXPECT_EQ(animator->layerCount(), 1);
}

// Two events at the same moment of a loop, and root motion: an object
// destroyed earlier in the frame gets neither, whether a clip event or its
// Update destroyed it.
const char* kTwoHits = R"({
  "parameters": [],
  "layers": [ {"name": "Base", "defaultState": "Swing", "states": [
      {"name": "Swing", "clip": {"length": 0.5, "loop": true, "rootVelocity": [0, 0, 2.0], "events": [
          {"time": 0.0625, "function": "Hit"}, {"time": 0.0625, "function": "Hit"} ]}, "behaviours": ["Probe"]} ]} ]
})";

// Kept outside the component, because the checks read the counts after the Striker is gone.
// Striker holds a reference, so the struct must outlive it.
struct StrikerCounts {
    int hits = 0;
    int moves = 0;
};

struct Striker final : MonoBehaviour {
    // destroyOnHit is just a flag, while destroyInUpdateAt is a frame number. Zero turns either
    // one off.
    Striker(StrikerCounts& counts, std::int64_t destroyOnHit, std::int64_t destroyInUpdateAt)
        : counts_(counts), destroyOnHit_(destroyOnHit), destroyInUpdateAt_(destroyInUpdateAt) {
        RegisterMethod("Hit", &Striker::Hit);
    }
    void Hit() {
        ++counts_.hits;
        // The second Hit is due at the same moment of the clip. It has to be held back once this
        // call has marked the object, even though the event loop is already under way.
        if (destroyOnHit_ != 0) Destroy(&gameObject());
    }
    void Update() override {
        if (Time::frameCount() == destroyInUpdateAt_) Destroy(&gameObject());
    }
    void OnAnimatorMove() override { ++counts_.moves; }

private:
    StrikerCounts& counts_;
    std::int64_t destroyOnHit_;
    std::int64_t destroyInUpdateAt_;
};

// One way of destroying the object, with the number of hits that should still get through.
struct GoneCase {
    const char* name;
    std::int64_t destroyOnHit;
    std::int64_t destroyInUpdateAt;
    int hits;
};

class GoneAnimatorTest : public AnimatorTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneAnimatorTest, AnObjectDestroyedEarlierInTheFrameGetsNoMoreAnimationCallbacks) {
    const GoneCase& c = GetParam();
    GameObject& go = Create("Swordsman");
    StrikerCounts counts;
    go.AddComponent<Striker>(counts, c.destroyOnHit, c.destroyInUpdateAt);
    go.AddComponent<Animator>(Load(kTwoHits));
    const Ref<GameObject> alive(go);
    // Three frames are 0.047 s, short of the events at 0.0625 s, so there are moves but no hits
    // yet. The fourth frame reaches 0.0625 s exactly.
    StepFrames(3);
    EXPECT_EQ(counts.moves, 3);
    ProbeLog().clear();
    StepFrames(1);  // frame 4: both events are due
    EXPECT_FALSE(alive);
    EXPECT_EQ(counts.hits, c.hits);
    EXPECT_EQ(counts.moves, 3) << "no root motion hook once destroyed";
    // Checked only for the Update case, where the object is gone before the animation phase
    // starts. In the other case it dies in the middle of that phase, when a state behaviour may
    // already have been called.
    if (c.destroyInUpdateAt != 0) {
        EXPECT_TRUE(ProbeLog().empty()) << "no state behaviour once destroyed";
    }
    EXPECT_EQ(errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Destroyed, GoneAnimatorTest,
                         ::testing::Values(GoneCase{"byTheFirstOfTwoEvents", 1, 0, 1},
                                           GoneCase{"inUpdate", 0, 4, 0}),
                         [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
