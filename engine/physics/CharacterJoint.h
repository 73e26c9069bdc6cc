#pragma once
// A ball joint for ragdoll limbs: twist about `axis` within the twist limits,
// swing away from it within swing1 (about `swingAxis`) and swing2 (about the
// third axis), all in degrees. Twist limits act symmetrically (the larger of
// the two magnitudes).
#include "engine/physics/Joint.h"

namespace engine {

class CharacterJoint final : public Joint {
public:
    Vector3 swingAxis() const { return swingAxis_; }
    void SetSwingAxis(Vector3 a) { swingAxis_ = a; Changed(); }
    float lowTwistLimit() const { return lowTwist_; }
    float highTwistLimit() const { return highTwist_; }
    void SetTwistLimits(float lowDegrees, float highDegrees) { lowTwist_ = lowDegrees; highTwist_ = highDegrees; Changed(); }
    float swing1Limit() const { return swing1_; }
    float swing2Limit() const { return swing2_; }
    void SetSwingLimits(float swing1Degrees, float swing2Degrees) { swing1_ = swing1Degrees; swing2_ = swing2Degrees; Changed(); }

    Kind kind() const override { return Kind::Character; }

private:
    Vector3 swingAxis_ = Vector3::up();
    float lowTwist_ = -20.0f;
    float highTwist_ = 70.0f;
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
};

}  // namespace engine
