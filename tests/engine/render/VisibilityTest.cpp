// Renderer::isVisible against camera frusta, and Camera::main().
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

// Camera at the origin looking along +z, 60 degrees vertical, portrait: at a
// distance of 10 the view is 5.77 high and 3.25 wide each side of the centre.
struct VisibilityCase {
    // Shown when a row fails. It cannot serve as the test's name, since it holds spaces and
    // brackets.
    const char* name;
    // Becomes the object's world position. The local bounds stay centred on zero, so this is also
    // the centre of the world box.
    Vector3 center;
    Vector3 size;
    bool visible;
};

class VisibilityTable : public testing::WorldFixture, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(VisibilityTable, BoundsAgainstTheFrustum) {
    const VisibilityCase& c = GetParam();
    Camera& cam = Create("Camera").AddComponent<Camera>();
    // Fixes the far plane that the last rows are measured against: a unit box at 100 spans 99.5 to
    // 100.5 and crosses it, while one at 150 is wholly past it.
    cam.SetFarClipPlane(100.0f);
    GameObject& thing = Create("Thing");
    thing.transform().SetPosition(c.center);
    MeshRenderer& r = thing.AddComponent<MeshRenderer>();
    r.SetLocalBounds(Bounds(Vector3::zero(), c.size));
    // No frame is stepped first, so the answer has to come from the camera and transform as they
    // are now.
    EXPECT_EQ(r.isVisible(), c.visible) << c.name;
}

// A box counts as visible as soon as part of it is inside. At distance 10 the right plane is at
// 3.25: a unit box at x = 3.5 spans 3.0 to 4.0 and is seen, one at 5 starts at 4.5 and is not.
// Upwards the plane is at 5.77, so y = 6 (from 5.5) is seen and y = 7 (from 6.5) is not. The huge
// box has no corner inside the view, so testing corners alone would miss it.
INSTANTIATE_TEST_SUITE_P(
    Frustum, VisibilityTable,
    ::testing::Values(VisibilityCase{"in front", {0, 0, 10}, {1, 1, 1}, true},
                      VisibilityCase{"behind", {0, 0, -10}, {1, 1, 1}, false},
                      VisibilityCase{"right of the right plane", {5, 0, 10}, {1, 1, 1}, false},
                      VisibilityCase{"left of the left plane", {-5, 0, 10}, {1, 1, 1}, false},
                      VisibilityCase{"above the top plane", {0, 7, 10}, {1, 1, 1}, false},
                      VisibilityCase{"below the bottom plane", {0, -7, 10}, {1, 1, 1}, false},
                      VisibilityCase{"straddling the right plane", {3.5f, 0, 10}, {1, 1, 1}, true},
                      VisibilityCase{"straddling the top plane", {0, 6.0f, 10}, {1, 1, 1}, true},
                      VisibilityCase{"around the camera (straddling near)", {0, 0, 0}, {1, 1, 1}, true},
                      VisibilityCase{"between eye and near plane", {0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, false},
                      VisibilityCase{"beyond the far plane", {0, 0, 150}, {1, 1, 1}, false},
                      VisibilityCase{"straddling the far plane", {0, 0, 100}, {1, 1, 1}, true},
                      VisibilityCase{"huge box around everything", {0, 0, 0}, {1000, 1000, 1000}, true}),
    [](const ::testing::TestParamInfo<VisibilityCase>& info) { return "case" + std::to_string(info.index); });

class VisibilityTest : public testing::WorldFixture {};

// Each switch is turned off and back on before the next one, so every false has a single cause.
TEST_F(VisibilityTest, NeedsAnEnabledRendererOnAnActiveObjectAndAnyEnabledCamera) {
    Camera& front = Create("Front").AddComponent<Camera>();
    GameObject& behind = Create("Behind");
    behind.transform().SetPosition({0, 0, -10});
    MeshRenderer& r = behind.AddComponent<MeshRenderer>();
    EXPECT_FALSE(r.isVisible());

    GameObject& backGo = Create("Back");
    // A half turn about y makes this camera look along -z, towards the object at z = -10.
    backGo.transform().SetRotation(Quaternion::Euler(0, 180, 0));
    Camera& back = backGo.AddComponent<Camera>();
    EXPECT_TRUE(r.isVisible());  // the second camera sees it
    back.SetEnabled(false);
    EXPECT_FALSE(r.isVisible());
    back.SetEnabled(true);
    backGo.SetActive(false);
    EXPECT_FALSE(r.isVisible());
    backGo.SetActive(true);
    r.SetEnabled(false);
    EXPECT_FALSE(r.isVisible());
    r.SetEnabled(true);
    behind.SetActive(false);
    EXPECT_FALSE(r.isVisible());
    behind.SetActive(true);
    EXPECT_TRUE(r.isVisible());
    // The front camera never saw the object, so the back one alone must be enough.
    front.SetEnabled(false);
    EXPECT_TRUE(r.isVisible());
}

TEST_F(VisibilityTest, WorldBoundsFollowTheTransformScaleAndRotation) {
    GameObject& go = Create("Box");
    go.transform().SetPosition({1, 2, 3});
    go.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    go.transform().SetLocalScale({2, 1, 1});
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    // No local bounds are set, so the expected extents rest on the renderer's default box having
    // sides of 1. The scale makes it 2 wide before the turn.
    const Bounds b = r.bounds();
    EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.center.z, 3.0f, 1e-5f);
    // A 2 x 1 footprint turned 45 degrees spans (2 + 1) / sqrt(2) on x and z.
    EXPECT_NEAR(b.extents.x, 1.5f / std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(b.extents.z, 1.5f / std::sqrt(2.0f), 1e-5f);
    // The turn is about y, so the height keeps its half size of 0.5.
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
}

class MainCameraTest : public testing::WorldFixture {
protected:
    // The tag is set before the camera is added, so Camera::main() can find it at once. A tag
    // changed on an existing camera is seen a frame later, as ATagChangeIsSeenFromTheNextFrame
    // shows.
    Camera& MakeCamera(const char* name, const char* tag) {
        GameObject& go = Create(name);
        go.SetTag(tag);
        return go.AddComponent<Camera>();
    }
};

TEST_F(MainCameraTest, IsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& ui = MakeCamera("UI", "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera("First", "MainCamera");
    Camera& second = MakeCamera("Second", "MainCamera");
    EXPECT_EQ(Camera::main(), &first);
    // The count takes in the untagged camera too: the tag matters to main() alone.
    EXPECT_EQ(Camera::allCamerasCount(), 3);
    // Disabling takes a camera out of the order, and enabling puts it back at the end. The order
    // is therefore that of enabling, not of creation.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    first.SetEnabled(true);  // enabled again: now after the second
    EXPECT_EQ(Camera::main(), &second);
    // Deactivating the object works like disabling the camera, so the search moves on to the first
    // one.
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
    Destroy(first.gameObject());
    StepFrames(1);
    // The first camera is destroyed, the second is still inactive and the UI camera has no
    // matching tag, so none is left.
    EXPECT_EQ(Camera::main(), nullptr);
    (void)ui;
}

TEST_F(MainCameraTest, ATagChangeIsSeenFromTheNextFrame) {
    Camera& cam = MakeCamera("Cam", "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    cam.gameObject().SetTag("MainCamera");
    // Within the same frame the earlier answer still holds, even though the tag has changed.
    EXPECT_EQ(Camera::main(), nullptr);
    StepFrames(1);
    EXPECT_EQ(Camera::main(), &cam);
}

// The planes come from the projection alone, in the camera's own space, so no world or camera
// object is needed.
TEST(FrustumPlanes, PointsInsideAndOutside) {
    CameraProjection p;
    p.farClipPlane = 50.0f;
    const Frustum f(p.FrustumPlanes());
    EXPECT_TRUE(f.Contains({0, 0, 1}));
    // In front of the eye but closer than the near plane, so outside, as is the point 1 past the
    // far plane at 50.
    EXPECT_FALSE(f.Contains({0, 0, 0.1f}));
    EXPECT_FALSE(f.Contains({0, 0, 51}));
    EXPECT_FALSE(f.Contains({0, 0, -1}));
}

}  // namespace
}  // namespace engine
