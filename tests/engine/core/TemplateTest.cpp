/*
 * Checks how a named builder function becomes a live object. Templates::Register stores the
 * builder, and Instantiate runs it on a new root, settles pose and parent, and then lets Awake and
 * OnEnable run if the object is active in its hierarchy. The fixture registers one template
 * carrying a PoseProbe, whose notes reveal the order of those steps. A failed Instantiate gives
 * null and logs an error instead of throwing. The last case covers Resources, where a path yields
 * one shared object per world.
 */
#include <gtest/gtest.h>

#include "support/CallbackJournal.h"
#include "support/WorldFixture.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"

using namespace engine;
using engine::testing::Journal;
using engine::testing::JournalingBehaviour;

namespace {

// Records where it stood when Awake ran: parenting must come first.
class PoseProbe : public MonoBehaviour {
public:
    // Null is also the right answer for an instance without a parent, so awoken is needed to tell
    // that from an Awake that never ran.
    Transform* parentAtAwake = nullptr;
    bool awoken = false;
    void Awake() override {
        awoken = true;
        parentAtAwake = transform().parent();
    }
};

class Templating : public engine::testing::WorldFixture {
protected:
    void SetUp() override {
        // The builder does not run here but when Instantiate is called, and what it sets on the
        // root is the template's own pose.
        arrow = Templates::Register("Arrow", [](GameObject& root) {
            root.transform().SetLocalPosition({0, 1, 2});
            root.transform().SetLocalEulerAngles({0, 90, 0});
            root.AddComponent<PoseProbe>();
            // A child made by the builder, so that tests can check that the instance arrives with
            // its hierarchy.
            GameObject::Create("Tip", &root.transform()).transform().SetLocalPosition({0, 0, 0.5f});
        });
    }
    Template arrow;
};

struct PoseCase {
    const char* name;
    bool withParent;
    Vector3 expectedWorld;
};

class InstantiatePose : public Templating, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(InstantiatePose, RootTakesTemplatePoseOrPoseRelativeToParent) {
    const PoseCase& c = GetParam();
    Transform* parent = nullptr;
    if (c.withParent) {
        parent = &Create("Quiver").transform();
        // The parent is moved but neither turned nor scaled, so the expected world position is a
        // plain sum: (10, 0, 0) + (0, 1, 2) = (10, 1, 2).
        parent->SetPosition({10, 0, 0});
    }
    // The typed form returns the component on the new instance, not the object itself.
    PoseProbe* probe = Instantiate<PoseProbe>(arrow, parent);
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->awoken);
    EXPECT_EQ(probe->parentAtAwake, parent);
    Vector3 p = probe->transform().position();
    EXPECT_NEAR(p.x, c.expectedWorld.x, 1e-4f);
    EXPECT_NEAR(p.y, c.expectedWorld.y, 1e-4f);
    EXPECT_NEAR(p.z, c.expectedWorld.z, 1e-4f);
    ASSERT_NE(probe->transform().Find("Tip"), nullptr);
    EXPECT_EQ(probe->gameObject().name(), "Arrow");
}

INSTANTIATE_TEST_SUITE_P(Pose, InstantiatePose,
                         ::testing::Values(PoseCase{"root", false, {0, 1, 2}}, PoseCase{"parented", true, {10, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Templating, PositionAndRotationGivenAreWorldPose) {
    Transform& parent = Create("Quiver").transform();
    parent.SetPosition({10, 0, 0});
    // The parent stands at x = 10, so a pose wrongly taken as local would put the instance at x =
    // 11 instead of 1.
    PoseProbe* probe = Instantiate<PoseProbe>(arrow, Vector3(1, 2, 3), Quaternion::identity(), &parent);
    ASSERT_NE(probe, nullptr);
    Vector3 p = probe->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.z, 3, 1e-4f);
    EXPECT_EQ(probe->transform().parent(), &parent);
}

TEST_F(Templating, UnderAnInactiveParentAwakeWaitsForActivation) {
    GameObject& pool = Create("Pool");
    pool.SetActive(false);
    PoseProbe* probe = Instantiate<PoseProbe>(arrow, &pool.transform());
    ASSERT_NE(probe, nullptr);
    // The component already exists and can be used through the pointer; only its Awake is held
    // back. Activating the pool runs it within the SetActive call, with no frame step between.
    EXPECT_FALSE(probe->awoken);
    pool.SetActive(true);
    EXPECT_TRUE(probe->awoken);
}

TEST_F(Templating, CallbacksOfTheWholeInstanceRunAfterItIsBuilt) {
    Journal journal;
    Template pair = Templates::Register("Pair", [&](GameObject& root) {
        root.AddComponent<JournalingBehaviour>(journal, "root");
        // Written after the root got its component. If AddComponent ran Awake at once during
        // building, "root.Awake" would stand before this entry.
        journal.push_back("built child");
        GameObject::Create("child", &root.transform()).AddComponent<JournalingBehaviour>(journal, "child");
    });
    Instantiate(pair);
    // Awake and OnEnable run as a pair for the root, and then as a pair for the child.
    EXPECT_EQ(journal, (Journal{"built child", "root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    journal.clear();
    world().StepFrames(0);
    ResetWorld();  // teardown writes to the journal while it still lives
}

TEST_F(Templating, MissingTemplateOrComponentIsNullAndLogged) {
    // An unknown name still gives a Template value that can be passed on. Find and Instantiate
    // together log one error, not two.
    EXPECT_EQ(Instantiate(Templates::Find("NoSuchThing")), nullptr);
    EXPECT_EQ(errorCount(), 1);
    // The arrow template is valid but its builder adds no JournalingBehaviour, so there is nothing
    // to return.
    EXPECT_EQ(Instantiate<JournalingBehaviour>(arrow), nullptr);
    EXPECT_EQ(errorCount(), 2);
}

TEST_F(Templating, BuilderThatThrowsLeavesNothingBehind) {
    Template broken = Templates::Register("Broken", [](GameObject& root) {
        root.AddComponent<PoseProbe>();
        throw std::runtime_error("missing mesh");
    });
    // The builder throws after the root and a component exist, so an equal count afterwards shows
    // that the half-built root was removed.
    const int before = world().gameObjectCount();
    EXPECT_EQ(Instantiate(broken), nullptr);
    EXPECT_EQ(world().gameObjectCount(), before);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "missing mesh"));
}

struct LevelSettings {
    int enemies = 3;
};

TEST_F(Templating, ResourcesLoadTypedSharedPerWorldAndReportAbsence) {
    Resources::Register<LevelSettings>("Game/LevelSettings");
    LevelSettings* a = Resources::Load<LevelSettings>("Game/LevelSettings");
    ASSERT_NE(a, nullptr);
    // Changing the default of 3 marks this object, so a later load shows whether it got the same
    // one or a new one.
    a->enemies = 7;
    EXPECT_EQ(Resources::Load<LevelSettings>("Game/LevelSettings"), a);
    EXPECT_EQ(Resources::Load<LevelSettings>("Game/Missing"), nullptr);
    EXPECT_EQ(Resources::Load<PoseCase>("Game/LevelSettings"), nullptr);  // wrong type
    // One error for the missing path and one for the wrong type.
    EXPECT_EQ(errorCount(), 2);
    // The registration outlives the world but the loaded object does not, so the next load starts
    // again from 3.
    ResetWorld();
    EXPECT_EQ(Resources::Load<LevelSettings>("Game/LevelSettings")->enemies, 3);  // fresh per world
    // LoadTemplate finds templates by the name given to Templates::Register.
    EXPECT_TRUE(Resources::LoadTemplate("Arrow").valid());
    EXPECT_FALSE(Resources::LoadTemplate("Nope").valid());
}

}  // namespace
