// World <-> screen conversions of a camera: known points and round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/MathExpect.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

using testing_support::ExpectNear;

class CameraProjectionTest : public testing::WorldFixture {
protected:
    // The angles are in degrees. The field of view is left at its default, which the known-points
    // test relies on.
    Camera& MakeCamera(Vector3 position, Vector3 euler) {
        GameObject& go = Create("Camera");
        go.transform().SetPosition(position);
        go.transform().SetRotation(Quaternion::Euler(euler));
        return go.AddComponent<Camera>();
    }
};

// Removes from v its part along the ray, leaving the perpendicular part, whose length is the
// distance. This holds only for a unit direction. The line is endless both ways, so a point behind
// the origin can also give 0.
float DistanceToLine(const Ray& ray, Vector3 p) {
    const Vector3 v = p - ray.origin;
    return (v - ray.direction * Vector3::Dot(v, ray.direction)).magnitude();
}

TEST_F(CameraProjectionTest, KnownPointsLandOnTheCentreAndEdgesOfThePortraitScreen) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    const float d = 10.0f;
    // Half of a 60 degree vertical field of view. At depth 10 the view reaches about 5.77 up and
    // 3.25 to the side, given the 1080 by 1920 screen.
    const float halfH = d * std::tan(30.0f * Mathf::Deg2Rad);
    const float halfW = halfH * 1080.0f / 1920.0f;
    ExpectNear(cam.WorldToScreenPoint({0, 0, d}), {540, 960, d}, 1e-2f);
    // Screen y grows upwards, so the top edge of the view lands on 1920 and not on 0.
    ExpectNear(cam.WorldToScreenPoint({0, halfH, d}), {540, 1920, d}, 1e-2f);
    ExpectNear(cam.WorldToScreenPoint({-halfW, -halfH, d}), {0, 0, d}, 1e-2f);
    ExpectNear(cam.WorldToViewportPoint({halfW, 0, d}), {1, 0.5f, d}, 1e-5f);
    // Behind the camera the depth is negative and the picture mirrored.
    const Vector3 behind = cam.WorldToScreenPoint({halfW, 0, -d});
    EXPECT_NEAR(behind.z, -d, 1e-4f);
    // In front, halfW would land on the right edge at 1080; dividing by a negative depth flips it
    // to the left edge at 0.
    EXPECT_NEAR(behind.x, 0.0f, 1e-2f);
    // On the camera's own plane: far off screen, never NaN.
    const Vector3 side = cam.WorldToScreenPoint({1, 0, 0});
    EXPECT_FALSE(std::isnan(side.x));
    // The depth is 0 here, so a plain division by it would give infinity or NaN.
    EXPECT_GT(side.x, 1e6f);
}

TEST_F(CameraProjectionTest, ScreenPointRayAndScreenToWorldRoundTripATableOfPoints) {
    Camera& cam = MakeCamera({1, 2, -10}, {10, 30, 0});
    cam.SetFieldOfView(40.0f);
    const std::vector<Vector3> points = {
        {1, 2, 0}, {4, 1, -2}, {-3, 5, 6}, {10, -4, 20}, {1.2f, 2.1f, -9.0f}, {30, 0, 60},
    };
    for (const Vector3& p : points) {
        SCOPED_TRACE(::testing::Message() << "point " << p.x << ", " << p.y << ", " << p.z);
        const Vector3 s = cam.WorldToScreenPoint(p);
        // Points behind the camera would make the checks below meaningless, since the tolerances
        // are multiples of this depth.
        ASSERT_GT(s.z, 0.0f);
        const Ray ray = cam.ScreenPointToRay(s);
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
        // The tolerance grows with depth because a small rounding error in the direction moves the
        // line further off the farther out it is measured.
        EXPECT_LT(DistanceToLine(ray, p), 1e-3f * s.z);
        // The ray starts on the near plane, in front of the camera.
        const Vector3 forward = cam.transform().forward();
        EXPECT_NEAR(Vector3::Dot(ray.origin - cam.transform().position(), forward), cam.nearClipPlane(), 1e-4f);
        // DistanceToLine cannot tell front from back, so this checks that the point lies ahead of
        // the ray's origin.
        EXPECT_GT(Vector3::Dot(p - ray.origin, ray.direction), 0.0f);
        ExpectNear(cam.ScreenToWorldPoint(s), p, 1e-3f * s.z);
        ExpectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(p)), p, 1e-3f * s.z);
    }
}

TEST_F(CameraProjectionTest, ViewportRectAndScreenSizeShapeThePixelRectAndAspect) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_FLOAT_EQ(cam.aspect(), 1080.0f / 1920.0f);
    cam.SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_EQ(cam.pixelRect(), Rect(540, 0, 540, 1920));
    EXPECT_EQ(cam.pixelWidth(), 540);
    // The rect covers the right half of the screen, so its centre is at 540 + 540 / 2 = 810.
    ExpectNear(cam.WorldToScreenPoint({0, 0, 5}), {810, 960, 5}, 1e-2f);
    Screen::SetResolution(1920, 1080);
    cam.SetRect({0, 0, 1, 1});
    EXPECT_FLOAT_EQ(cam.aspect(), 1920.0f / 1080.0f);
    // An aspect set by hand replaces the one derived from the screen until ResetAspect brings that
    // back.
    cam.SetAspect(1.0f);
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
    cam.ResetAspect();
    EXPECT_FLOAT_EQ(cam.aspect(), 1920.0f / 1080.0f);
}

TEST_F(CameraProjectionTest, FieldOfViewIsClampedAndNaNIgnored) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.SetFieldOfView(400.0f);
    EXPECT_EQ(cam.fieldOfView(), 179.0f);
    // Sent while the value is 179, so the check shows that NaN leaves the current value alone and
    // does not restore a default.
    cam.SetFieldOfView(std::nanf(""));
    EXPECT_EQ(cam.fieldOfView(), 179.0f);
    cam.SetFieldOfView(40.0f);
    EXPECT_EQ(cam.fieldOfView(), 40.0f);
}

TEST(Screen, IsAPortraitPhoneFromTheStartAndRefusesEmptySizes) {
    EXPECT_EQ(Screen::width(), 1080);  // no world yet
    World world;
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    LogCapture log;
    Screen::SetResolution(0, 100);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // A size with one bad side is refused whole: the valid height of 100 is not taken either.
    EXPECT_EQ(Screen::height(), 1920);
    Screen::SetResolution(720, 1280);
    EXPECT_EQ(Screen::width(), 720);
    World other;  // each world has its own screen
    // Screen now answers for the newer world, although the first is still alive with its 720 by
    // 1280.
    EXPECT_EQ(Screen::width(), 1080);
}

}  // namespace
}  // namespace engine
