#pragma once
// Turns about `axis` through `anchor`, optionally within [min, max] degrees.
#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint final : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use) { useLimits_ = use; Changed(); }
    float minLimit() const { return min_; }
    float maxLimit() const { return max_; }
    void SetLimits(float minDegrees, float maxDegrees) { min_ = minDegrees; max_ = maxDegrees; Changed(); }

    Kind kind() const override { return Kind::Hinge; }

private:
    bool useLimits_ = false;
    float min_ = 0.0f;
    float max_ = 0.0f;
};

}  // namespace engine
