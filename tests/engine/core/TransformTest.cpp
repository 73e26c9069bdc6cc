/*
 * Checks Transform against poses worked out by hand: a child composed with its parent, conversions
 * between spaces, reparenting, lookup by path, sibling order and turning. It also checks that a
 * parenting cycle is refused and that active state follows the parent. Poses are mostly compared
 * through ExpectNear, which allows 1e-4 per axis because rotations leave rounding errors.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

class Transforms : public engine::testing::WorldFixture {};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Transforms, ChildPoseComposesWithParent) {
    Transform& parent = Create("p").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));  // forward turns to +x
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Create("c", &parent).transform();
    child.SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by (10, 0,
    // 0), which gives (12, 0, 0). Another order of these steps would give another point.
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
    // Directions take the parent's turn but not its scale or position; with the scale this would
    // be (2, 0, 0).
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    // The w of 1 makes the matrix's translation count, so the child's origin maps to its world
    // position.
    Vector4 viaMatrix = child.localToWorldMatrix() * Vector4(0, 0, 0, 1);
    ExpectNear({viaMatrix.x, viaMatrix.y, viaMatrix.z}, {12, 0, 0});
}

struct ReparentCase {
    bool worldPositionStays;
    Vector3 expectedLocal;
    Vector3 expectedWorld;
};

class Reparent : public Transforms, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(Reparent, KeepsWorldOrLocalPose) {
    const ReparentCase& c = GetParam();
    Transform& parent = Create("p").transform();
    parent.SetPosition({5, 0, 0});
    Transform& t = Create("t").transform();
    t.SetPosition({1, 2, 3});
    // Keeping the world position (1, 2, 3) under a parent at x = 5 needs a local x of 1 - 5 = -4.
    // Keeping the local values instead moves the world x to 1 + 5 = 6.
    t.SetParent(&parent, c.worldPositionStays);
    ExpectNear(t.localPosition(), c.expectedLocal);
    ExpectNear(t.position(), c.expectedWorld);
    EXPECT_EQ(t.parent(), &parent);
    EXPECT_EQ(parent.GetChild(0), &t);
}

INSTANTIATE_TEST_SUITE_P(Both, Reparent,
                         ::testing::Values(ReparentCase{true, {-4, 2, 3}, {1, 2, 3}},
                                           ReparentCase{false, {1, 2, 3}, {6, 2, 3}}));

TEST_F(Transforms, DetachToRootKeepsWorldPose) {
    Transform& parent = Create("p").transform();
    parent.SetPosition({0, 1, 0});
    parent.SetEulerAngles({0, 45, 0});
    Transform& t = Create("t", &parent).transform();
    t.SetLocalPosition({0, 0, 2});
    Vector3 before = t.position();
    // With the second argument left out, the world pose is kept. The 45 degrees came from the
    // parent alone, so they must pass into the local rotation.
    t.SetParent(nullptr);
    ExpectNear(t.position(), before);
    EXPECT_NEAR(t.eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_EQ(parent.childCount(), 0);
}

TEST_F(Transforms, RefusesCyclesAndLogs) {
    Transform& a = Create("a").transform();
    Transform& b = Create("b", &a).transform();
    a.SetParent(&b);
    // A refused call leaves both links as they were and logs one error.
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(errorCount(), 1);
}

TEST_F(Transforms, FindSiblingsAndRoot) {
    Transform& root = Create("root").transform();
    Transform& body = Create("Body", &root).transform();
    Transform& head = Create("Head", &body).transform();
    Transform& legs = Create("Legs", &root).transform();
    EXPECT_EQ(root.Find("Body/Head"), &head);
    // A path starts at the direct children, so a grandchild is not found by its bare name.
    EXPECT_EQ(root.Find("Head"), nullptr);
    EXPECT_EQ(&head.root(), &root);
    EXPECT_EQ(legs.GetSiblingIndex(), 1);
    // Moving Legs to the front pushes Body from index 0 to 1.
    legs.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &legs);
    EXPECT_EQ(body.GetSiblingIndex(), 1);
    EXPECT_TRUE(head.IsChildOf(root));
    EXPECT_FALSE(root.IsChildOf(head));
}

TEST_F(Transforms, LookAtAndRotate) {
    Transform& t = Create().transform();
    t.SetPosition({0, 0, 0});
    t.LookAt(Vector3(0, 0, -5));
    ExpectNear(t.forward(), {0, 0, -1});
    t.SetRotation(Quaternion::identity());
    t.Rotate({0, 90, 0});
    ExpectNear(t.forward(), {1, 0, 0});
    // Forward is +x after the first turn, and 90 degrees more about the world's up axis carries it
    // to -z.
    t.Rotate(Vector3::up(), 90, Space::World);
    ExpectNear(t.forward(), {0, 0, -1});
}

TEST_F(Transforms, ParentingUnderInactiveDeactivatesInHierarchy) {
    GameObject& off = Create("off");
    off.SetActive(false);
    GameObject& go = Create("go");
    go.transform().SetParent(&off.transform());
    // Parenting leaves the object's own flag alone; only the state in the hierarchy depends on
    // ancestors. That is why detaching makes it active again without a SetActive call.
    EXPECT_TRUE(go.activeSelf());
    EXPECT_FALSE(go.activeInHierarchy());
    go.transform().SetParent(nullptr);
    EXPECT_TRUE(go.activeInHierarchy());
}

}  // namespace
