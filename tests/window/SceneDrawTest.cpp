// The 3D scene as the window draws it: sky, solids, lines, the camera's lens.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/window/SceneRenderer.h"

namespace {

using engine::Color;
using engine::Vector3;

// The helpers below add objects to the fixture's world. Nothing shows in an image until the test
// steps a frame and calls Frame().
class SceneDrawTest : public vellmark::testing::WindowFixture {
protected:
    // The tag marks this as the main camera. From the default spot it looks along +z at whatever
    // stands around (0, 1, 0), so a box placed there covers the centre pixel. The reference
    // returned lets a test change the lens later.
    engine::Camera& MainCamera(Vector3 at = {0, 1, -10}) {
        auto& go = Create("Camera");
        go.SetTag(engine::Camera::kMainCameraTag);
        go.transform().SetPosition(at);
        return go.AddComponent<engine::Camera>();
    }
    // The collider gives the drawn box its size and the renderer's material gives it its colour,
    // so both components are needed for red to appear. Each call makes its own material, so
    // colouring one box leaves other materials alone.
    engine::GameObject& RedBox(Vector3 at, Vector3 size) {
        auto& go = Create("Box");
        go.transform().SetPosition(at);
        go.AddComponent<engine::BoxCollider>().SetSize(size);
        go.AddComponent<engine::MeshRenderer>().SetSharedMaterial(engine::Material::Create("Red"));
        go.GetComponent<engine::MeshRenderer>()->sharedMaterial()->SetColor(Color(1, 0, 0, 1));
        return go;
    }
    // Counts the pixels that differ from the sky by more than 8 in some colour channel. With a
    // single object in view this measures the area it covers on screen.
    static int CountNotSky(const engine::RgbaImage& image, Color sky) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) n += Near(image.At(x, y), sky, 8) ? 0 : 1;
        return n;
    }
};

// Each case sets fog, fog colour and skybox anew, then reads the top row of an otherwise empty
// scene, where only the background can show.
TEST_F(SceneDrawTest, TheSkyIsTheSkyboxColourElseTheFogColourElseTheDefault) {
    MainCamera();
    struct Case {
        const char* name;
        bool skybox;
        bool fog;
        Color expected;
    };
    const Case cases[] = {
        {"nothing set", false, false, engine::SceneRenderer::kDefaultSky},
        {"fog on", false, true, Color(0.8f, 0.4f, 0.2f, 1)},
        {"skybox over fog", true, true, Color(0.1f, 0.2f, 0.7f, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RenderSettings::SetFog(c.fog);
        // Set even when fog is off, so the first case also proves that a fog colour alone does not
        // reach the sky.
        engine::RenderSettings::SetFogColor(Color(0.8f, 0.4f, 0.2f, 1));
        // Stays null unless the case has a skybox, and passing null to SetSkybox leaves the
        // background to fog or the default.
        std::shared_ptr<engine::Material> sky;
        if (c.skybox) {
            sky = engine::Material::Create("Sky", "Skybox/Procedural");
            sky->SetColor("_Tint", Color(0.1f, 0.2f, 0.7f, 1));
        }
        engine::RenderSettings::SetSkybox(sky);
        StepFrames(1);
        const engine::RgbaImage frame = Frame();
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
        // Samples the left edge, the middle and the right edge: x 0, 270 and 539.
        for (int x : {0, kWidth / 2, kWidth - 1})
            EXPECT_TRUE(Near(frame.At(x, 0), c.expected)) << "top row at x " << x << ": " << vellmark::testing::Describe(frame.At(x, 0));
    }
}

// The box must be seen first. Otherwise the hidden cases would pass just as well with a box that
// was never in view.
TEST_F(SceneDrawTest, SolidCollidersShowInTheirMaterialColourTriggersAndHiddenRenderersDoNot) {
    MainCamera();
    engine::GameObject& box = RedBox({0, 1, 0}, {2, 2, 2});
    StepFrames(1);
    engine::RgbaImage frame = Frame();
    const engine::Color32 centre = frame.At(kWidth / 2, kHeight / 2);
    // Asks for clearly red rather than full red, which leaves room for shading; green and blue
    // must stay near zero.
    EXPECT_GT(centre.r, 40) << vellmark::testing::Describe(centre);
    EXPECT_LT(centre.g, 10);
    EXPECT_LT(centre.b, 10);

    struct Case {
        const char* name;
        bool trigger;
        bool rendererEnabled;
        bool active;
    };
    // Each row changes one switch from the visible set-up (solid, renderer on, active), so a
    // failure points at that switch.
    const Case hidden[] = {{"trigger", true, true, true}, {"renderer off", false, false, true}, {"inactive", false, true, false}};
    for (const Case& c : hidden) {
        SCOPED_TRACE(c.name);
        box.GetComponent<engine::BoxCollider>()->SetIsTrigger(c.trigger);
        box.GetComponent<engine::MeshRenderer>()->SetEnabled(c.rendererEnabled);
        box.SetActive(c.active);
        StepFrames(1);
        frame = Frame();
        EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight / 2), engine::SceneRenderer::kDefaultSky, 8))
            << vellmark::testing::Describe(frame.At(kWidth / 2, kHeight / 2));
        // Puts all three switches back, so the next case starts from the visible box again.
        box.GetComponent<engine::BoxCollider>()->SetIsTrigger(false);
        box.GetComponent<engine::MeshRenderer>()->SetEnabled(true);
        box.SetActive(true);
    }
}

// The box first reaches from z -11.5 to -8.5 around the camera, so only the inner sides of its
// walls are in view. Moved to the origin, its near wall lies at z -1.5, 8.5 units ahead.
TEST_F(SceneDrawTest, ACameraInsideABoxSeesThroughItsWallsAndOutsideSeesTheBox) {
    MainCamera({0, 1, -10});
    engine::GameObject& box = RedBox({0, 1, -10}, {3, 3, 3});
    StepFrames(1);
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), engine::SceneRenderer::kDefaultSky, 8)) << "inside: the walls face away";
    box.transform().SetPosition({0, 1, 0});
    StepFrames(1);
    EXPECT_GT(Frame().At(kWidth / 2, kHeight / 2).r, 40) << "outside: the near wall faces the camera";
}

// The camera and box stay put and only the angle changes. Going from 60 to 30 degrees scales each
// axis by tan 30 / tan 15, about 2.15, so the area grows about 4.6 times, inside the bounds of 3
// and 5.
TEST_F(SceneDrawTest, ANarrowerFieldOfViewShowsTheSameBoxLarger) {
    engine::Camera& camera = MainCamera();
    RedBox({0, 1, 0}, {1, 1, 1});
    StepFrames(1);
    const int wide = CountNotSky(Frame(), engine::SceneRenderer::kDefaultSky);
    camera.SetFieldOfView(30.0f);
    StepFrames(1);
    const int narrow = CountNotSky(Frame(), engine::SceneRenderer::kDefaultSky);
    // Checked before the ratio: on a box of a few pixels, rounding at the edges would outweigh the
    // change of lens.
    ASSERT_GT(wide, 100);
    // Half the angle: about twice the size on each axis, four times the area.
    EXPECT_GT(narrow, 3 * wide);
    EXPECT_LT(narrow, 5 * wide);
}

TEST_F(SceneDrawTest, ALineRendererCrossesTheScreenWhereItsPointsProject) {
    engine::Camera& camera = MainCamera({0, 0, -10});
    auto& go = Create("Trajectory");
    auto& line = go.AddComponent<engine::LineRenderer>();
    // The line reaches 20 units to either side at a distance of 10, past both screen edges, so the
    // samples at x 5 and x 535 still lie on it.
    const Vector3 points[] = {{-20, 0, 0}, {0, 0, 0}, {20, 0, 0}};
    line.SetPositions(points);
    line.SetStartWidth(0.2f);
    line.SetEndWidth(0.2f);
    line.SetStartColor(Color(0, 1, 0, 1));
    line.SetEndColor(Color(0, 1, 0, 1));
    StepFrames(1);
    const engine::RgbaImage frame = Frame();
    // The projected point and AtScreen share the same screen coordinates, so the row is used as it
    // is, without flipping y.
    const Vector3 mid = camera.WorldToScreenPoint({0, 0, 0});
    const int row = static_cast<int>(mid.y);
    for (int x : {5, kWidth / 4, kWidth / 2, kWidth - 5})
        EXPECT_TRUE(Near(frame.AtScreen(x, row), Color(0, 1, 0, 1), 8)) << "x " << x << ": "
                                                                         << vellmark::testing::Describe(frame.AtScreen(x, row));
    // Forty rows to either side of the line there must be sky again, which catches a line drawn
    // far too thick.
    EXPECT_TRUE(Near(frame.AtScreen(kWidth / 2, row + 40), engine::SceneRenderer::kDefaultSky, 8));
    EXPECT_TRUE(Near(frame.AtScreen(kWidth / 2, row - 40), engine::SceneRenderer::kDefaultSky, 8));
}

}  // namespace
