// The follow camera's look-at constraint: evaluated after LateUpdate, with
// weighted sources and an active switch.
#include <gtest/gtest.h>

#include "engine/animation/LookAtConstraint.h"
#include "engine/core/MonoBehaviour.h"
#include "support/MathExpect.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

using engine::testing::WorldFixture;
using testing_support::ExpectNear;

// Moves the watched point in LateUpdate, as the player moves the camera target.
struct LateMover final : MonoBehaviour {
    // Runs each frame, so the target is put back at this point whatever else moved it.
    void LateUpdate() override { transform().SetPosition(to); }
    Vector3 to;
};

class LookAtConstraintTest : public WorldFixture {
protected:
    // Members are set up in the order they are declared, and the constraint is added to camera, so
    // camera has to stay declared above it.
    LookAtConstraintTest()
        : camera(Create("Camera")), target(Create("Target")), constraint(camera.AddComponent<LookAtConstraint>()) {
        target.transform().SetPosition(Vector3(0.0f, 0.0f, 10.0f));
        constraint.AddSource({&target.transform(), 1.0f});
    }
    Vector3 Facing() const { return camera.transform().forward(); }

    GameObject& camera;
    GameObject& target;
    LookAtConstraint& constraint;
};

TEST_F(LookAtConstraintTest, FacesWhereTheSourceIsAfterLateUpdate) {
    target.AddComponent<LateMover>().to = Vector3(10.0f, 0.0f, 0.0f);
    // The target starts at (0, 0, 10) and moves to (10, 0, 0) only in LateUpdate. Evaluated any
    // earlier in this frame, the camera would still face +z.
    StepFrames(1);
    ExpectNear(Facing(), Vector3(1.0f, 0.0f, 0.0f));
}

TEST_F(LookAtConstraintTest, InactiveConstraintLeavesTheRotationAlone) {
    camera.transform().SetEulerAngles(Vector3(0.0f, 45.0f, 0.0f));
    // The source stays in the list while the constraint is inactive, so switching it back on needs
    // no new setup.
    constraint.SetConstraintActive(false);
    StepFrames(3);
    ExpectNear(camera.transform().eulerAngles(), Vector3(0.0f, 45.0f, 0.0f), 1e-3f);
    constraint.SetConstraintActive(true);
    StepFrames(1);
    ExpectNear(Facing(), Vector3(0.0f, 0.0f, 1.0f));
}

TEST_F(LookAtConstraintTest, LooksAtTheWeightedAverageOfLiveSources) {
    GameObject& other = Create("Other");
    other.transform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    constraint.AddSource({&other.transform(), 3.0f});
    StepFrames(1);
    // (0,0,10) x 1 + (10,0,0) x 3, over 4.
    ExpectNear(Facing(), Vector3(7.5f, 0.0f, 2.5f).normalized());
    // The destroyed source must drop out with its weight, which leaves (0, 0, 10) alone. Its old
    // position would keep the camera turned towards +x.
    Destroy(other);
    StepFrames(2);
    ExpectNear(Facing(), Vector3(0.0f, 0.0f, 1.0f));
}

TEST_F(LookAtConstraintTest, OffsetRollAndWeight) {
    // The offset is added to the look rotation: facing +z and turned by 90 degrees gives +x.
    constraint.SetRotationOffset(Vector3(0.0f, 90.0f, 0.0f));
    StepFrames(1);
    ExpectNear(Facing(), Vector3(1.0f, 0.0f, 0.0f));
    // Half of the 90 degree turn is 45 degrees, so x and z come out equal. The weight is held to
    // at most 1, as the 7 below shows.
    constraint.SetWeight(0.5f);  // halfway from the rest rotation (identity)
    StepFrames(1);
    ExpectNear(Facing(), Vector3(1.0f, 0.0f, 1.0f).normalized());
    constraint.SetWeight(7.0f);
    EXPECT_FLOAT_EQ(constraint.weight(), 1.0f);
}

TEST_F(LookAtConstraintTest, UnlockedItKeepsTheRotationAndLearnsTheOffset) {
    camera.transform().SetEulerAngles(Vector3(0.0f, 30.0f, 0.0f));
    constraint.SetLocked(false);
    // The target lies straight along +z, where the look rotation is identity, so the offset
    // learned is the camera's whole 30 degrees.
    StepFrames(1);
    ExpectNear(camera.transform().eulerAngles(), Vector3(0.0f, 30.0f, 0.0f), 1e-3f);
    ExpectNear(constraint.rotationOffset(), Vector3(0.0f, 30.0f, 0.0f), 1e-3f);
}

}  // namespace
}  // namespace engine
