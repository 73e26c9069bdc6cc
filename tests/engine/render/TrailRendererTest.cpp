// Trail points as an arrow flies: added as it moves, gone after `time`.
#include <gtest/gtest.h>

#include "engine/render/TrailRenderer.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

class TrailRendererTest : public testing::WorldFixture {};

TEST_F(TrailRendererTest, PointsFollowTheObjectAndFadeAfterTheTrailTime) {
    GameObject& arrow = Create("Arrow");
    TrailRenderer& trail = arrow.AddComponent<TrailRenderer>();
    trail.SetTime(0.25f);  // 16 frames
    trail.SetMinVertexDistance(0.5f);
    for (int f = 0; f < 8; ++f) {
        // Each step is 1 unit, above the 0.5 minimum, so every frame adds a point, the first at x
        // = 0.
        arrow.transform().SetPosition({static_cast<float>(f), 0, 0});
        StepFrames(1);
    }
    EXPECT_EQ(trail.positionCount(), 8);
    EXPECT_EQ(trail.GetPosition(0), Vector3(0, 0, 0));
    EXPECT_EQ(trail.GetPosition(7), Vector3(7, 0, 0));
    arrow.transform().SetPosition({7.2f, 0, 0});  // under minVertexDistance: no new point
    StepFrames(1);
    EXPECT_EQ(trail.positionCount(), 8);
    // Switched off in flight: nothing new, the old points fade.
    trail.SetEmitting(false);
    // A move of 12.8 would add a point if the trail were still emitting.
    arrow.transform().SetPosition({20, 0, 0});
    StepFrames(8);  // the first point is now exactly 0.25 s old: it stays
    EXPECT_EQ(trail.positionCount(), 8);
    // The first point came in frame 1 and this is frame 18, so it is now 17 frames old, one past
    // the limit.
    StepFrames(1);
    EXPECT_EQ(trail.positionCount(), 7);
    EXPECT_GT(trail.positionCount(), 0);
    // The last point came in frame 8. It is now 26 frames old, so all have passed their 16.
    StepFrames(16);
    EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(TrailRendererTest, ClearDropsThePointsAndADisabledTrailAddsNone) {
    GameObject& arrow = Create("Arrow");
    TrailRenderer& trail = arrow.AddComponent<TrailRenderer>();
    StepFrames(1);
    // The first frame gives a point without any movement.
    EXPECT_EQ(trail.positionCount(), 1);
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
    EXPECT_EQ(trail.clearCount(), 1);
    trail.SetEnabled(false);
    arrow.transform().SetPosition({5, 0, 0});
    StepFrames(1);
    EXPECT_EQ(trail.positionCount(), 0);
    arrow.SetActive(false);
    // Enabling the component is not enough while its object is inactive. Points come again once
    // both are on.
    trail.SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(trail.positionCount(), 0);
    arrow.SetActive(true);
    StepFrames(1);
    EXPECT_EQ(trail.positionCount(), 1);
}

TEST_F(TrailRendererTest, KeepsAtMostMaxPoints) {
    GameObject& arrow = Create("Arrow");
    TrailRenderer& trail = arrow.AddComponent<TrailRenderer>();
    // The points lie 1 unit apart, and the default trail time must outlast the loop for the cap to
    // be what removes them.
    for (int f = 0; f < TrailRenderer::kMaxPoints + 10; ++f) {
        arrow.transform().SetPosition({static_cast<float>(f), 0, 0});
        StepFrames(1);
    }
    EXPECT_EQ(trail.positionCount(), TrailRenderer::kMaxPoints);
    // The oldest points make room: x = 0 to 9 are gone, so the trail now starts at 10.
    EXPECT_EQ(trail.GetPosition(0), Vector3(10, 0, 0));
}

}  // namespace
}  // namespace engine
