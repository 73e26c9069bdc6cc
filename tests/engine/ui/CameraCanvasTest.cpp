// Canvases seen through a camera: screen-space camera canvases fill the view
// on a plane in front of the camera; world-space canvases are hit through the
// camera's rays. Pointer events carry the camera of the press.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::testing {
namespace {

class CameraCanvasTest : public UiFixture {
protected:
    Camera& MakeCamera() {
        GameObject& go = Create("Camera");
        go.SetTag(Camera::kMainCameraTag);
        go.transform().SetPosition({0, 1, -5});
        return go.AddComponent<Camera>();
    }
    Button& MakeButton(Transform& parent, const RectSpec& layout, int& clicks) {
        RectTransform& rt = MakeRect(parent, "Button", layout);
        rt.gameObject().AddComponent<Image>();
        Button& b = rt.gameObject().AddComponent<Button>();
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    void Tap(Vector2 at) {
        Frame(InputEvent::TouchDown(0, at));
        Frame(InputEvent::TouchUp(0, at));
        StepFrames(1);
    }
};

TEST_F(CameraCanvasTest, ScreenSpaceCameraCanvasMapsScreenPixelsOntoItsPlane) {
    Camera& camera = MakeCamera();
    Canvas& canvas = MakeCanvas();
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    int corner = 0, centre = 0;
    MakeButton(canvas.transform(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {100, 100}}, corner);
    MakeButton(canvas.transform(), {}, centre);
    StepFrames(1);

    // The canvas sits on the camera's forward axis, planeDistance away.
    EXPECT_NEAR(canvas.transform().position().z, -5 + 100, 1e-3f);
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvas.rectTransform(), {1080, 1920}, &camera, local));
    EXPECT_NEAR(local.x, 540, 0.05f);
    EXPECT_NEAR(local.y, 960, 0.05f);

    Tap({100, 100});
    Tap({540, 960});
    Tap({300, 300});
    EXPECT_EQ(corner, 1);
    EXPECT_EQ(centre, 1);
    PointerEventData* e = EventSystem::current()->GetPointerEventData(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->pressEventCamera(), nullptr);  // the last press hit nothing
}

TEST_F(CameraCanvasTest, WorldSpaceCanvasIsHitThroughTheCamera) {
    Camera& camera = MakeCamera();
    Canvas& canvas = MakeCanvas();
    canvas.SetRenderMode(RenderMode::WorldSpace);
    canvas.SetWorldCamera(&camera);
    RectTransform& rt = *canvas.rectTransform();
    rt.SetSizeDelta({4, 2});
    rt.SetPosition({0, 1, 5});
    int clicks = 0;
    Button& button = MakeButton(rt, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, clicks);
    Camera* pressCamera = nullptr;
    struct Probe : MonoBehaviour, IPointerDownHandler {
        Camera** out = nullptr;
        void OnPointerDown(PointerEventData& e) override { *out = e.pressEventCamera(); }
    };
    button.gameObject().AddComponent<Probe>().out = &pressCamera;

    Tap({540, 960});  // straight ahead: the centre of the canvas
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pressCamera, &camera);
    Tap({1000, 960});  // well to the right of a 4-unit wide panel 10 units away
    EXPECT_EQ(clicks, 1);

    // Turned edge-on, the panel cannot be hit.
    rt.SetRotation(Quaternion::Euler(0, 90, 0));
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::testing
