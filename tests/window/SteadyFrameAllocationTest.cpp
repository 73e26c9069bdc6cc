// Drawing a steady frame takes nothing from the heap: vertex arrays, the
// canvas order and the glyphs are kept from frame to frame.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/CountingAllocator.h"

namespace {

class SteadyFrameAllocationTest : public vellmark::testing::WindowFixture {};

// Puts colliders, a line, a trail, particles, an image and a text into one world, draws until the
// buffers have grown, then counts heap allocations around Draw alone.
TEST_F(SteadyFrameAllocationTest, DrawingASteadyFrameAllocatesNothing) {
    auto& cam = Create("Camera");
    cam.SetTag(engine::Camera::kMainCameraTag);
    cam.transform().SetPosition({0, 1, -10});
    cam.AddComponent<engine::Camera>();
    Create("Box").AddComponent<engine::BoxCollider>();
    Create("Body").AddComponent<engine::CapsuleCollider>();
    auto& line = Create("Line").AddComponent<engine::LineRenderer>();
    const engine::Vector3 points[] = {{-3, 0, 0}, {0, 2, 0}, {3, 0, 0}};
    line.SetPositions(points);
    auto& arrow = Create("Arrow");
    arrow.AddComponent<engine::TrailRenderer>();
    auto& sparks = Create("Sparks").AddComponent<engine::ParticleSystem>();
    sparks.Play();

    auto& root = engine::GameObject::Create<engine::RectTransform>("Canvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::CanvasScaler>();
    auto& timer = engine::GameObject::Create<engine::RectTransform>("Timer", root);
    auto& image = timer.AddComponent<engine::Image>();
    image.SetType(engine::Image::Type::Filled);
    image.SetFillAmount(0.4f);
    auto& label = engine::GameObject::Create<engine::RectTransform>("Label", root);
    static_cast<engine::RectTransform&>(label.transform()).SetSizeDelta({600, 100});
    label.AddComponent<engine::Text>().SetText("Level 17 · 120 coins");

    // Warm-up: the first frames may allocate while buffers and glyphs are made. The arrow moves
    // from x 0 to 2.0 so that its trail already has length when counting starts.
    for (int i = 0; i < 5; ++i) {
        arrow.transform().SetPosition({static_cast<float>(i) * 0.5f, 1, 0});
        StepFrames(1);
        Frame();
    }
    long long allocations = 0;
    for (int i = 0; i < 20; ++i) {
        // Carries on from the warm-up's last x of 2.0 in the same 0.5 steps, so the trail sees
        // steady motion without a jump.
        arrow.transform().SetPosition({2.5f + static_cast<float>(i) * 0.5f, 1, 0});
        // Grows from 0.40 to 0.59, so the filled image needs new geometry in each frame and cannot
        // pass by standing still.
        image.SetFillAmount(0.4f + 0.01f * static_cast<float>(i));
        StepFrames(1);
        // The counter is read after the step, so what the simulation allocates is left out. Draw
        // is called directly because Frame() would also read the pixels back.
        const long long before = counting::Allocations();
        renderer().Draw(world());
        allocations += counting::Allocations() - before;
    }
    EXPECT_EQ(allocations, 0);
}

}  // namespace
