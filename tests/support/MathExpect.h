#pragma once
// Component-wise near-equality checks for math values in tests.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace testing_support {

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Same rotation, whichever sign the quaternion carries.
inline void ExpectSameRotation(engine::Quaternion a, engine::Quaternion b, float degrees = 1e-2f) {
    EXPECT_LT(engine::Quaternion::Angle(a, b), degrees);
}

}  // namespace testing_support
