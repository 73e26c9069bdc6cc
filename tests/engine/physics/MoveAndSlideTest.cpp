// Kinematic capsule motion against static walls.
#include <gtest/gtest.h>

#include <limits>

#include "PhysicsFixture.h"
#include "support/MathExpect.h"

namespace engine::testing {
namespace {

class MoveAndSlideTest : public PhysicsFixture {
protected:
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
    EXPECT_NEAR(r.position.x, 1.5f - 0.4f - 0.01f, 0.01f);
    EXPECT_NEAR(r.position.z, 3.0f, 0.05f);
    EXPECT_NEAR(r.position.y, 0.9f, 1e-3f);
    ASSERT_GE(r.contactCount, 1);
    testing_support::ExpectNear(r.normals[0], Vector3(-1, 0, 0), 1e-3f);
    EXPECT_TRUE(r.blocked);
}

TEST_F(MoveAndSlideTest, StopsInACorner) {
    Floor();
    Box("WallX", Vector3(2, 1, 0), Vector3(1, 4, 40));
    Box("WallZ", Vector3(0, 1, 2), Vector3(40, 4, 1));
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
    for (int i = 0; i < 128; ++i) {
        // Steer slightly into the wall, as a path follower cutting a corner would.
        const Vector3 v = Vector3(0.3f, 0, 3.0f).normalized() * 3.0f;
        p = Physics::CapsuleMoveAndSlide(Move(p, v * dt)).position;
        ASSERT_LE(p.x, 1.1f);
    }
    EXPECT_GT(p.z, -5.0f + 2.0f * 3.0f * 0.95f);
}

TEST_F(MoveAndSlideTest, ABodysColliderBlocksAndSphereCastsSeeIt) {
    Floor();
    GameObject& door = Object("Door", Vector3(2, 1, 0));
    door.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& leaf = Object("Leaf", Vector3(2, 1, 0), &door.transform());
    leaf.AddComponent<BoxCollider>().SetSize(Vector3(1, 2, 4));
    const CapsuleMoveResult r = Physics::CapsuleMoveAndSlide(Move(Vector3(0, 0.9f, 0), Vector3(3, 0, 0)));
    EXPECT_NEAR(r.position.x, 1.5f - 0.4f - 0.01f, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 1, 0), 0.25f, Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Leaf");
    EXPECT_EQ(hit.transform->gameObject().name(), "Door");
}

TEST_F(MoveAndSlideTest, NotANumberMotionLeavesTheCapsuleWhereItIs) {
    Floor();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const CapsuleMoveResult r = Physics::CapsuleMoveAndSlide(Move(Vector3(1, 0.9f, 2), Vector3(nan, 0, 1)));
    testing_support::ExpectNear(r.position, Vector3(1, 0.9f, 2));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, nan, 0)));
}

TEST_F(MoveAndSlideTest, MaskAndIgnoredBodyLetTheCapsulePass) {
    Floor();
    Box("Glass", Vector3(2, 1, 0), Vector3(1, 4, 40), 7);
    CapsuleMove m = Move(Vector3(0, 0.9f, 0), Vector3(4, 0, 0));
    m.mask = ~LayerMask::Layer(7);
    EXPECT_NEAR(Physics::CapsuleMoveAndSlide(m).position.x, 4.0f, 1e-4f);

    GameObject& self = Object("Self", Vector3(0, 0.9f, 0));
    self.AddComponent<Rigidbody>().SetIsKinematic(true);
    Capsule(self, 0.4f, 1.8f);
    CapsuleMove own = Move(Vector3(0, 0.9f, 0), Vector3(-1, 0, 0));
    own.ignoreBody = self.GetComponent<Rigidbody>();
    EXPECT_NEAR(Physics::CapsuleMoveAndSlide(own).position.x, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
