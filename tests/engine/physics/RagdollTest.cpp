// A three-bone character: kinematic bodies follow the animated bones, fall as
// a ragdoll when made dynamic, and follow the bones again when made kinematic.
#include <gtest/gtest.h>

#include <array>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "support/MathExpect.h"

namespace engine::testing {
namespace {

using testing_support::ExpectNear;

// SetUp builds the chain; tests then alternate between posing the bones with AnimatePose and
// handing them to physics with SetKinematic(false). Bodies and bones share an index: 0 hips, 1
// spine, 2 head.
class RagdollTest : public PhysicsFixture {
protected:
    void SetUp() override {
        Floor();
        root = &Object("Character", Vector3(0, 2, 0));
        Transform* parent = &root->transform();
        const char* names[3] = {"Hips", "Spine", "Head"};
        for (int i = 0; i < 3; ++i) {
            // The positions are world positions, so the bones stand at y = 2, 2.5 and 3, each 0.5
            // above its parent.
            GameObject& bone = Object(names[i], Vector3(0, 2.0f + 0.5f * static_cast<float>(i), 0), parent);
            bodies[static_cast<std::size_t>(i)] = &bone.AddComponent<Rigidbody>();
            bodies[static_cast<std::size_t>(i)]->SetIsKinematic(true);
            // Shifted up by half its height, the capsule reaches from this bone's origin to where
            // the next bone starts.
            Capsule(bone, 0.1f, 0.5f, Vector3(0, 0.25f, 0));
            if (i > 0) {
                if (i == 1) {
                    auto& j = bone.AddComponent<CharacterJoint>();
                    j.SetAxis(Vector3::up());
                    j.SetSwingAxis(Vector3::right());
                    // The bodies are filled from the root upwards, so the one below already exists
                    // here. The hips get no joint, which makes two joints for three bodies.
                    j.SetConnectedBody(bodies[static_cast<std::size_t>(i - 1)]);
                } else {
                    auto& j = bone.AddComponent<HingeJoint>();
                    j.SetAxis(Vector3::right());
                    j.SetUseLimits(true);
                    j.SetLimits(-45, 45);
                    j.SetConnectedBody(bodies[static_cast<std::size_t>(i - 1)]);
                }
            }
            bones[static_cast<std::size_t>(i)] = &bone.transform();
            parent = &bone.transform();
        }
    }
    // What an animation would do: put every bone back in its pose.
    void AnimatePose(Vector3 rootPosition) {
        // The bones below are set in local space, so moving the root carries the whole pose: a
        // root at (1, 2, 3) puts the head at (1, 3, 3).
        root->transform().SetPosition(rootPosition);
        for (int i = 0; i < 3; ++i) {
            bones[static_cast<std::size_t>(i)]->SetLocalPosition(Vector3(0, i == 0 ? 0.0f : 0.5f, 0));
            bones[static_cast<std::size_t>(i)]->SetLocalRotation(Quaternion::identity());
        }
    }
    void SetKinematic(bool kinematic) {
        for (Rigidbody* rb : bodies) rb->SetIsKinematic(kinematic);
    }

    GameObject* root = nullptr;
    std::array<Rigidbody*, 3> bodies{};
    std::array<Transform*, 3> bones{};
};

TEST_F(RagdollTest, KinematicBodiesFollowTheAnimatedBones) {
    StepFrames(1);
    EXPECT_EQ(physics().jointCount(), 2);
    AnimatePose(Vector3(1, 2, 3));
    StepFrames(1);
    for (int i = 0; i < 3; ++i) ExpectNear(bodies[static_cast<std::size_t>(i)]->position(), bones[static_cast<std::size_t>(i)]->position());
    ExpectNear(bodies[1]->position(), Vector3(1, 2.5f, 3));
    StepSeconds(1.0);
    ExpectNear(bones[2]->position(), Vector3(1, 3, 3));  // no gravity while kinematic
}

TEST_F(RagdollTest, DynamicBodiesCollapseAndDriveTheBones) {
    StepFrames(1);
    SetKinematic(false);
    // The sideways push tips a chain that otherwise stands exactly upright.
    bodies[2]->AddForce(Vector3(1.5f, 0, 0), ForceMode::Impulse);  // as an arrow's hit would
    StepSeconds(3.0);
    // Fallen onto the floor, not through it; the head is no longer on top.
    for (int i = 0; i < 3; ++i) {
        const Vector3 p = bones[static_cast<std::size_t>(i)]->position();
        // A chain still standing on the floor would have its head about 1.0 up, so 0.6 for each
        // bone means that it has collapsed.
        EXPECT_LT(p.y, 0.6f) << i;
        EXPECT_GT(p.y, -0.05f) << i;
        // The transforms have to follow the bodies now, the reverse of the kinematic case.
        ExpectNear(p, bodies[static_cast<std::size_t>(i)]->position(), 1e-4f);
    }
    // The joints hold the bones together.
    EXPECT_NEAR(Vector3::Distance(bones[0]->position(), bones[1]->position()), 0.5f, 0.05f);
    EXPECT_NEAR(Vector3::Distance(bones[1]->position(), bones[2]->position()), 0.5f, 0.05f);
}

TEST_F(RagdollTest, BackToKinematicTheBodiesFollowTheBonesAgain) {
    StepFrames(1);
    SetKinematic(false);
    StepSeconds(2.0);
    SetKinematic(true);
    // The fall's leftover speed is cleared and the bodies are put to sleep, so that being awake at
    // the end can be credited to the moved bone.
    for (Rigidbody* rb : bodies) {
        rb->SetVelocity(Vector3::zero());
        rb->Sleep();
    }
    AnimatePose(Vector3(0, 2, 0));
    // The pose is written once, not on each frame, so any pull from gravity or joints during this
    // second would show as drift.
    StepSeconds(1.0);
    for (int i = 0; i < 3; ++i) {
        const Vector3 expected(0, 2.0f + 0.5f * static_cast<float>(i), 0);
        ExpectNear(bones[static_cast<std::size_t>(i)]->position(), expected);  // physics no longer moves them
        ExpectNear(bodies[static_cast<std::size_t>(i)]->position(), expected);
    }
    AnimatePose(Vector3(2, 2, 0));
    StepFrames(1);
    ExpectNear(bodies[0]->position(), Vector3(2, 2, 0));
    EXPECT_FALSE(bodies[0]->IsSleeping());  // moved by its bone
}

TEST_F(RagdollTest, DestroyingABoneBodyDropsItsJoint) {
    StepFrames(1);
    ASSERT_EQ(physics().jointCount(), 2);
    // Only the Rigidbody component goes; the Head object and its transform stay.
    Destroy(*bodies[2]);
    StepFrames(2);
    // The joint left is the one between spine and hips.
    EXPECT_EQ(physics().jointCount(), 1);
    bodies[0]->SetIsKinematic(false);  // the two remaining bones still work
    bodies[1]->SetIsKinematic(false);
    StepSeconds(1.0);
    // The spine starts at y = 2.5 and must have dropped well below that, so the bodies still turn
    // dynamic after the removal.
    EXPECT_LT(bones[1]->position().y, 1.0f);
}

}  // namespace
}  // namespace engine::testing
