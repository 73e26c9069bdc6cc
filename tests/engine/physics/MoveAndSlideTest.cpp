// Kinematic capsule motion against static walls.
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <ostream>

#include "PhysicsFixture.h"
#include "support/MathExpect.h"

namespace engine::testing {
namespace {

// Each test builds a scene with the fixture's helpers, describes one move with Move, passes it to
// Physics::CapsuleMoveAndSlide and judges the returned position, contacts and blocked flag. A move
// longer than one call is made by feeding the returned position into the next call.
class MoveAndSlideTest : public PhysicsFixture {
protected:
    // A height of 1.8 puts the capsule's bottom 0.9 below its centre, so a start at y = 0.9 just
    // touches the floor top at y = 0. Mask and ignored collider or body keep their defaults unless
    // the test sets them on the returned struct.
    CapsuleMove Move(Vector3 from, Vector3 motion) {
        CapsuleMove m;
        m.center = from;
        m.radius = 0.4f;
        m.height = 1.8f;
        m.motion = motion;
        return m;
    }
};

TEST_F(MoveAndSlideTest, FreeMotionGoesAllTheWay) {
    Floor();
    const CapsuleMoveResult r = Physics::CapsuleMoveAndSlide(Move(Vector3(0, 0.9f, 0), Vector3(1, 0, 2)));
    testing_support::ExpectNear(r.position, Vector3(1, 0.9f, 2));
    EXPECT_EQ(r.contactCount, 0);  // resting on the floor is no contact for sideways motion
    EXPECT_FALSE(r.blocked);
}

TEST_F(MoveAndSlideTest, SlidesAlongAWall) {
    Floor();
    Box("Wall", Vector3(2, 1, 0), Vector3(1, 4, 40));  // face at x = 1.5
    const CapsuleMoveResult r = Physics::CapsuleMoveAndSlide(Move(Vector3(0, 0.9f, 0), Vector3(3, 0, 3)));
    // The centre stops short of the face by the radius plus a gap of 0.01: 1.5 - 0.4 - 0.01 =
    // 1.09. With the tolerance of 0.01 the capsule may at most touch the wall, at x = 1.10.
    EXPECT_NEAR(r.position.x, 1.5f - 0.4f - 0.01f, 0.01f);
    // The wall takes away the x part of the motion but must leave the z part whole, which is what
    // separates sliding from stopping.
    EXPECT_NEAR(r.position.z, 3.0f, 0.05f);
    EXPECT_NEAR(r.position.y, 0.9f, 1e-3f);
    ASSERT_GE(r.contactCount, 1);
    // Normals point from the obstacle towards the capsule, so a wall on the +x side gives -x.
    testing_support::ExpectNear(r.normals[0], Vector3(-1, 0, 0), 1e-3f);
    EXPECT_TRUE(r.blocked);
}

TEST_F(MoveAndSlideTest, StopsInACorner) {
    Floor();
    Box("WallX", Vector3(2, 1, 0), Vector3(1, 4, 40));
    Box("WallZ", Vector3(0, 1, 2), Vector3(40, 4, 1));
    // The x wall is met first, after 1.09 / 3 = 36% of the motion against 1.09 / 2 = 55% for the z
    // wall. The slide along the first wall then runs into the second and must not push the capsule
    // back through the first.
    const CapsuleMoveResult r = Physics::CapsuleMoveAndSlide(Move(Vector3(0, 0.9f, 0), Vector3(3, 0, 2)));
    EXPECT_NEAR(r.position.x, 1.09f, 0.02f);
    EXPECT_NEAR(r.position.z, 1.09f, 0.02f);
    EXPECT_GE(r.contactCount, 2);
}

TEST_F(MoveAndSlideTest, WalkingAlongAWallAtThreeMetresPerSecondKeepsOffIt) {
    Floor();
    Box("Wall", Vector3(2, 1, 0), Vector3(1, 4, 40));
    Vector3 p(1.0f, 0.9f, -5.0f);
    const float dt = 1.0f / 64.0f;
    // 128 steps of 1/64 s make 2 s of walking. The gap of 0.09 closes at about 0.3 m/s, so the
    // wall is reached after some 20 steps and the rest is spent sliding.
    for (int i = 0; i < 128; ++i) {
        // Steer slightly into the wall, as a path follower cutting a corner would.
        const Vector3 v = Vector3(0.3f, 0, 3.0f).normalized() * 3.0f;
        // The result becomes the next start, so even a tiny creep into the wall on each step would
        // add up and show.
        p = Physics::CapsuleMoveAndSlide(Move(p, v * dt)).position;
        // At x = 1.1 the capsule's side touches the face at 1.5.
        ASSERT_LE(p.x, 1.1f);
    }
    // Two seconds at 3 m/s are 6 m, and 95% of that is 5.7. The steering itself costs only about
    // 0.5% of the forward speed, so a larger loss means that the wall is braking the slide.
    EXPECT_GT(p.z, -5.0f + 2.0f * 3.0f * 0.95f);
}

TEST_F(MoveAndSlideTest, ABodysColliderBlocksAndSphereCastsSeeIt) {
    Floor();
    GameObject& door = Object("Door", Vector3(2, 1, 0));
    // The body has no collider of its own; its shape comes from the child Leaf, whose near face is
    // at x = 1.5.
    door.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& leaf = Object("Leaf", Vector3(2, 1, 0), &door.transform());
    leaf.AddComponent<BoxCollider>().SetSize(Vector3(1, 2, 4));
    const CapsuleMoveResult r = Physics::CapsuleMoveAndSlide(Move(Vector3(0, 0.9f, 0), Vector3(3, 0, 0)));
    EXPECT_NEAR(r.position.x, 1.5f - 0.4f - 0.01f, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 1, 0), 0.25f, Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Leaf");
    // The hit names the child as the collider but gives the transform of the body that the
    // collider belongs to.
    EXPECT_EQ(hit.transform->gameObject().name(), "Door");
}

TEST_F(MoveAndSlideTest, NotANumberMotionLeavesTheCapsuleWhereItIs) {
    Floor();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad component must void the whole motion, so the valid z part of 1 is not applied
    // either.
    const CapsuleMoveResult r = Physics::CapsuleMoveAndSlide(Move(Vector3(1, 0.9f, 2), Vector3(nan, 0, 1)));
    testing_support::ExpectNear(r.position, Vector3(1, 0.9f, 2));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, nan, 0)));
}

TEST_F(MoveAndSlideTest, MaskAndIgnoredBodyLetTheCapsulePass) {
    Floor();
    Box("Glass", Vector3(2, 1, 0), Vector3(1, 4, 40), 7);
    CapsuleMove m = Move(Vector3(0, 0.9f, 0), Vector3(4, 0, 0));
    // The mask lists the layers that may block, so this is everything but the glass.
    m.mask = ~LayerMask::Layer(7);
    EXPECT_NEAR(Physics::CapsuleMoveAndSlide(m).position.x, 4.0f, 1e-4f);

    GameObject& self = Object("Self", Vector3(0, 0.9f, 0));
    self.AddComponent<Rigidbody>().SetIsKinematic(true);
    Capsule(self, 0.4f, 1.8f);
    // The start is the very centre of Self's capsule, so without ignoreBody the move would begin
    // in full overlap.
    CapsuleMove own = Move(Vector3(0, 0.9f, 0), Vector3(-1, 0, 0));
    own.ignoreBody = self.GetComponent<Rigidbody>();
    EXPECT_NEAR(Physics::CapsuleMoveAndSlide(own).position.x, -1.0f, 1e-4f);
}

// A kinematic body with two child boxes: glass (layer 7, face at x = 1.5) in
// front of stone (layer 0, face at x = 3.5). The body is passed only when no
// child of it may block.
struct BodyChildCase {
    // Labels the row in failure messages and, through PrintTo, in the test's printed parameter.
    const char* name;
    LayerMask mask;
    bool glassIsTrigger;
    bool ignoreGlass;
    bool ignoreGate;
    // Also says whether the move is blocked: any value other than kNoStop means that it is.
    float expectedX;
};

constexpr float kStopAtGlass = 1.5f - 0.4f - 0.01f;
constexpr float kStopAtStone = 3.5f - 0.4f - 0.01f;
// This is the length of the motion as well, so an unhindered capsule ends exactly here, beyond the
// stone's far face at 4.5. The tests compare against it with != and that works because rows copy
// this same constant.
constexpr float kNoStop = 6.0f;

// The three flags are positional: glass is a trigger, glass is ignored, gate is ignored. A new row
// must keep that order, since swapped flags would still compile.
const BodyChildCase kBodyChildCases[] = {
    {"every layer: the nearer child blocks", LayerMask::Everything(), false, false, false, kStopAtGlass},
    {"glass layer masked out: the farther child blocks", ~LayerMask::Layer(7), false, false, false, kStopAtStone},
    {"both children masked out: the body is passed", ~(LayerMask::Layer(7) | LayerMask::Layer(0)), false, false, false,
     kNoStop},
    {"glass a trigger: the farther child blocks", LayerMask::Everything(), true, false, false, kStopAtStone},
    {"glass the ignored collider: the farther child blocks", LayerMask::Everything(), false, true, false, kStopAtStone},
    {"the body ignored: nothing blocks", LayerMask::Everything(), false, false, true, kNoStop},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BodyChildCase; otherwise the parameter is printed as raw bytes.
void PrintTo(const BodyChildCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the plain fixture by a second base, so that MoveAndSlideTest itself stays
// usable with TEST_F.
class MoveAndSlideBodyChildTest : public MoveAndSlideTest, public ::testing::WithParamInterface<BodyChildCase> {};

TEST_P(MoveAndSlideBodyChildTest, OnlyAcceptedChildrenBlock) {
    const BodyChildCase& c = GetParam();
    Floor();
    // Object places children in world space, so the gate's own x = 3 does not shift them: the
    // glass spans 1.5 to 2.5 and the stone 3.5 to 4.5.
    GameObject& gate = Object("Gate", Vector3(3, 1, 0));
    gate.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& glass = Object("Glass", Vector3(2, 1, 0), &gate.transform(), 7).AddComponent<BoxCollider>();
    glass.SetSize(Vector3(1, 4, 4));
    glass.SetIsTrigger(c.glassIsTrigger);
    Object("Stone", Vector3(4, 1, 0), &gate.transform()).AddComponent<BoxCollider>().SetSize(Vector3(1, 4, 4));
    StepFrames(1);

    CapsuleMove m = Move(Vector3(0, 0.9f, 0), Vector3(kNoStop, 0, 0));
    m.mask = c.mask;
    if (c.ignoreGlass) m.ignoreCollider = &glass;
    if (c.ignoreGate) m.ignoreBody = gate.GetComponent<Rigidbody>();
    const CapsuleMoveResult r = Physics::CapsuleMoveAndSlide(m);
    EXPECT_NEAR(r.position.x, c.expectedX, 0.01f) << c.name;
    EXPECT_EQ(r.blocked, c.expectedX != kNoStop) << c.name;

    // A sphere cast filters the body the same way (no ignored collider or body there).
    if (!c.ignoreGlass && !c.ignoreGate) {
        RaycastHit hit;
        // Triggers are ignored explicitly, to match the capsule move, which passes a trigger glass
        // in the table.
        const bool struck = Physics::SphereCast(Vector3(0, 1, 0), 0.25f, Vector3(1, 0, 0), hit, 10.0f, c.mask,
                                                QueryTriggerInteraction::Ignore);
        EXPECT_EQ(struck, c.expectedX != kNoStop) << c.name;
        if (struck) {
            // Adding radius and gap back to expectedX gives the face, and the sphere's centre
            // stops its own radius before it: 1.09 + 0.41 - 0.25 = 1.25 for the glass, 3.25 for
            // the stone.
            EXPECT_NEAR(hit.distance, c.expectedX + 0.4f + 0.01f - 0.25f, 0.01f) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MoveAndSlideBodyChildTest, ::testing::ValuesIn(kBodyChildCases));

// A mover whose own kinematic capsule body stands where it starts: the moves
// come out as if the body were not there, while another capsule body still blocks.
TEST_F(MoveAndSlideTest, OwnBodyIsNoObstacleButAnotherBodyIs) {
    Floor();
    Box("WallX", Vector3(2, 1, 0), Vector3(1, 4, 40));  // face at x = 1.5
    Box("WallZ", Vector3(0, 1, 2), Vector3(40, 4, 1));  // face at z = 1.5
    const Vector3 start(0, 0.9f, 0);
    // In order: straight into a wall, into the corner, along WallX without reaching WallZ, into
    // WallZ alone, short of both, away from both, up, and down into the floor.
    const Vector3 motions[] = {
        {3, 0, 0}, {3, 0, 3}, {3, 0, 1}, {-1, 0, 2}, {0.5f, 0, 0.25f}, {-2, 0, 0}, {0, 0.5f, 0}, {0, -0.5f, 0},
    };
    CapsuleMoveResult expected[std::size(motions)];
    // The reference results have to be taken before Self exists; they are what a mover without a
    // body would get.
    for (std::size_t i = 0; i < std::size(motions); ++i) expected[i] = Physics::CapsuleMoveAndSlide(Move(start, motions[i]));

    GameObject& self = Object("Self", start);
    self.AddComponent<Rigidbody>().SetIsKinematic(true);
    Capsule(self, 0.4f, 1.8f);
    StepFrames(1);
    for (std::size_t i = 0; i < std::size(motions); ++i) {
        CapsuleMove m = Move(start, motions[i]);
        m.ignoreBody = self.GetComponent<Rigidbody>();
        const CapsuleMoveResult r = Physics::CapsuleMoveAndSlide(m);
        testing_support::ExpectNear(r.position, expected[i].position, 1e-5f);
        // This must stop the test on a mismatch, because the loop below reads both normal arrays
        // up to r.contactCount.
        ASSERT_EQ(r.contactCount, expected[i].contactCount) << i;
        for (int k = 0; k < r.contactCount; ++k)
            testing_support::ExpectNear(r.normals[static_cast<std::size_t>(k)],
                                        expected[i].normals[static_cast<std::size_t>(k)], 1e-5f);
        EXPECT_EQ(r.blocked, expected[i].blocked) << i;
    }

    GameObject& other = Object("Other", Vector3(-2, 0.9f, 0));
    other.AddComponent<Rigidbody>().SetIsKinematic(true);
    Capsule(other, 0.4f, 1.8f);
    StepFrames(1);
    CapsuleMove m = Move(start, Vector3(-3, 0, 0));
    m.ignoreBody = self.GetComponent<Rigidbody>();
    const CapsuleMoveResult r = Physics::CapsuleMoveAndSlide(m);
    // Two capsules of radius 0.4 keep their axes 0.8 apart, plus the gap of 0.01: -2 + 0.81 =
    // -1.19.
    EXPECT_NEAR(r.position.x, -2.0f + 0.8f + 0.01f, 0.01f);
    // Exactly one contact shows that neither the floor nor the ignored body was counted beside
    // Other.
    ASSERT_EQ(r.contactCount, 1);
    testing_support::ExpectNear(r.normals[0], Vector3(1, 0, 0), 1e-3f);
}

}  // namespace
}  // namespace engine::testing
