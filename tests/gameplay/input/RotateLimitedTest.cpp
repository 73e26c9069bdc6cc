// The cover view limiter turns with the joystick at 80 degrees per second,
// within +-65 degrees.
#include <gtest/gtest.h>

#include "../fixtures/HudFixture.h"
#include "engine/math/Mathf.h"
#include "gameplay/input/Joystick.h"
#include "gameplay/input/RotateLimited.h"

namespace {

class RotateLimitedTest : public vellmark_test::HudFixture {
protected:
    RotateLimitedTest() {
        BuildPlayerObjects();
        view = &Create("View").AddComponent<RotateLimited>();
    }
    RotateLimited* view = nullptr;
};

TEST_F(RotateLimitedTest, FullStickForOneSecondTurnsSixtyFiveNotEighty) {
    // Written straight into the stick with no finger down, so it stays put while time passes. Half
    // a second at 80 degrees per second gives 40 on both axes; the next half would give 80 and is
    // cut to 65.
    gm->joystick->normalizedPoint = {1, -1};
    StepSeconds(0.5);
    EXPECT_NEAR(view->rotationInputX, 40.0f, 1e-3f);
    EXPECT_NEAR(view->rotationInputY, -40.0f, 1e-3f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(view->rotationInputX, 65.0f);
    EXPECT_FLOAT_EQ(view->rotationInputY, -65.0f);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(view->rotationInputX, 65.0f);
    const engine::Vector3 e = view->transform().localEulerAngles();
    // Horizontal input turns about y, vertical about x. DeltaAngle is needed because -65 may read
    // back as 295.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(e.x, -65.0f), 0.0f, 0.01f);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(e.y, 65.0f), 0.0f, 0.01f);
}

TEST_F(RotateLimitedTest, StickBackTurnsTheViewBack) {
    gm->joystick->normalizedPoint = {1, 0};
    StepSeconds(2.0);
    gm->joystick->normalizedPoint = {-0.5f, 0};
    StepSeconds(1.0);
    // 65 - 0.5 * 80 = 25: the angle was held at 65, with no excess to unwind first.
    EXPECT_NEAR(view->rotationInputX, 25.0f, 1e-3f);
}

}  // namespace
