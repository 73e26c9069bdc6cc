// Dynamic bodies: the transform follows the simulation.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "support/MathExpect.h"

namespace engine::testing {
namespace {

using testing_support::ExpectNear;

TEST_F(PhysicsFixture, AFallingBodyMovesItsTransformAndComesToRestOnTheFloor) {
    Floor();
    auto& ball = Sphere("Ball", Vector3(0, 5, 0), 0.5f);
    auto& rb = ball.gameObject().AddComponent<Rigidbody>();
    StepSeconds(0.5);
    // Free fall for 32 steps of 1/64 s (semi-implicit Euler: v first, then x).
    const float dt = 1.0f / 64.0f;
    float y = 5, v = 0;
    for (int i = 0; i < 32; ++i) {
        v -= 9.81f * dt;
        y += v * dt;
    }
    EXPECT_NEAR(ball.transform().position().y, y, 0.02f);
    ExpectNear(ball.transform().position(), rb.position());
    EXPECT_LT(rb.velocity().y, -4.0f);
    StepSeconds(3.0);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
    StepSeconds(3.0);
    EXPECT_TRUE(rb.IsSleeping());
}

TEST_F(PhysicsFixture, ForcesFollowTheirMode) {
    struct Case {
        ForceMode mode;
        Vector3 expectedVelocity;  // after one step, mass 2, from (4, 0, 0)
    };
    const Case cases[] = {
        {ForceMode::Impulse, Vector3(2, 0, 0)},
        {ForceMode::VelocityChange, Vector3(4, 0, 0)},
        {ForceMode::Force, Vector3(4.0f / 2.0f / 64.0f, 0, 0)},
        {ForceMode::Acceleration, Vector3(4.0f / 64.0f, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject& go = Object("Body", Vector3(0, 10, 0));
        go.AddComponent<SphereCollider>();
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetMass(2);
        rb.SetUseGravity(false);
        rb.SetAngularDrag(0);
        StepFrames(1);
        rb.AddForce(Vector3(4, 0, 0), c.mode);
        StepFrames(1);
        ExpectNear(rb.velocity(), c.expectedVelocity, 1e-4f);
        Destroy(go);
        StepFrames(1);
    }
}

TEST_F(PhysicsFixture, DragSlowsABodyAsOneOverOnePlusDragTimesStep) {
    GameObject& go = Object("Body", Vector3(0, 10, 0));
    go.AddComponent<SphereCollider>();
    auto& rb = go.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetDrag(1);
    rb.SetVelocity(Vector3(1, 0, 0));
    StepFrames(64);
    EXPECT_NEAR(rb.velocity().x, std::pow(1.0f / (1.0f + 1.0f / 64.0f), 64.0f), 1e-4f);
}

TEST_F(PhysicsFixture, CollidersUnderOneBodyMoveAsOneCompound) {
    Floor();
    GameObject& crate = Object("Crate", Vector3(0, 3, 0));
    auto& rb = crate.AddComponent<Rigidbody>();
    auto& left = Object("Left", Vector3(-1, 3, 0), &crate.transform()).AddComponent<BoxCollider>();
    auto& right = Object("Right", Vector3(1, 3, 0), &crate.transform()).AddComponent<BoxCollider>();
    StepSeconds(3.0);
    EXPECT_EQ(left.attachedRigidbody(), &rb);
    EXPECT_EQ(right.attachedRigidbody(), &rb);
    EXPECT_NEAR(left.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(right.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(left.bounds().min().y, 0.0f, 0.03f);
    EXPECT_EQ(physics().bodyCount(), 1);
}

TEST_F(PhysicsFixture, MovingADynamicBodysTransformPlacesTheBody) {
    GameObject& go = Object("Body", Vector3(0, 10, 0));
    go.AddComponent<SphereCollider>();
    auto& rb = go.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    StepFrames(2);
    go.transform().SetPosition(Vector3(5, 1, 2));
    StepFrames(1);
    ExpectNear(rb.position(), Vector3(5, 1, 2));
    rb.MovePosition(Vector3(-1, 1, 0));
    StepFrames(1);
    ExpectNear(go.transform().position(), Vector3(-1, 1, 0));
}

TEST_F(PhysicsFixture, AKinematicBodyPushesADynamicOne) {
    Floor();
    auto& ball = Sphere("Ball", Vector3(0, 0.5f, 0), 0.5f);
    auto& ballBody = ball.gameObject().AddComponent<Rigidbody>();
    GameObject& pusher = Object("Pusher", Vector3(-2, 0.5f, 0));
    Box("unused", Vector3(100, 100, 100), Vector3(1, 1, 1));
    pusher.AddComponent<BoxCollider>();
    auto& kb = pusher.AddComponent<Rigidbody>();
    kb.SetIsKinematic(true);
    for (int i = 0; i < 64; ++i) {
        kb.MovePosition(Vector3(-2.0f + 2.0f * static_cast<float>(i + 1) / 64.0f, 0.5f, 0));
        StepFrames(1);
    }
    ExpectNear(pusher.transform().position(), Vector3(0, 0.5f, 0));
    EXPECT_GT(ballBody.position().x, 0.9f);
}

TEST_F(PhysicsFixture, SleepAndWakeUp) {
    GameObject& go = Object("Body", Vector3(0, 10, 0));
    go.AddComponent<SphereCollider>();
    auto& rb = go.AddComponent<Rigidbody>();
    StepFrames(1);
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    StepFrames(10);
    EXPECT_NEAR(go.transform().position().y, 10.0f - 9.81f / 64.0f / 64.0f, 1e-4f);  // did not fall
    rb.WakeUp();
    StepFrames(10);
    EXPECT_FALSE(rb.IsSleeping());
    EXPECT_LT(go.transform().position().y, 9.9f);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(PhysicsFixture, AChildColliderMovedUnderItsBodyMovesWithinTheCompound) {
    GameObject& enemy = Object("Enemy", Vector3(0, 0, 0));
    enemy.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& arm = Object("Arm", Vector3(0, 0, 5), &enemy.transform());
    arm.AddComponent<SphereCollider>().SetRadius(0.5f);
    RaycastHit hit;
    StepFrames(1);
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 20.0f));
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
    arm.transform().SetLocalPosition(Vector3(0, 0, 8));  // the animation moves the arm
    StepFrames(1);
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 20.0f));
    EXPECT_NEAR(hit.distance, 7.5f, 2e-3f);
    EXPECT_EQ(hit.transform.get(), &enemy.transform());
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Positions of a stack of boxes knocked over, after two seconds.
std::vector<Vector3> TopplePile(World& world) {
    std::vector<Rigidbody*> boxes;
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition(Vector3(0, -0.5f, 0));
    floor.AddComponent<BoxCollider>().SetSize(Vector3(20, 1, 20));
    for (int i = 0; i < 5; ++i) {
        GameObject& b = GameObject::Create("Box");
        b.transform().SetPosition(Vector3(0.1f * static_cast<float>(i), 0.5f + 1.01f * static_cast<float>(i), 0));
        b.AddComponent<BoxCollider>();
        boxes.push_back(&b.AddComponent<Rigidbody>());
    }
    boxes.back()->AddForce(Vector3(3, 0, 1), ForceMode::Impulse);
    world.StepSeconds(2.0);
    std::vector<Vector3> out;
    for (Rigidbody* rb : boxes) out.push_back(rb->transform().position());
    return out;
}

TEST_F(PhysicsFixture, TheSameSceneSimulatesTheSameBitForBit) {
    const std::vector<Vector3> first = TopplePile(world());
    ResetWorld();
    const std::vector<Vector3> second = TopplePile(world());
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
        EXPECT_EQ(first[i].z, second[i].z);
    }
    EXPECT_LT(first.back().y, 4.0f);  // the top box fell
}

}  // namespace
}  // namespace engine::testing
