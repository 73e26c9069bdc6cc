// A canvas nested in another belongs to the outermost enabled canvas above
// it. Canvases keep what they found until the tree changes, so every change
// that can give a canvas another root (reparenting it or any ancestor, a
// canvas above switched off, removed or switched off while hidden) must be
// seen by the layout (a root is sized to the screen, a nested one keeps its
// own size) and by the pointer events (a nested canvas is hit through its
// root's camera, a root through its own).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "UiScene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine::testing {
namespace {

constexpr Vector2 kCentre{540, 960};
constexpr Vector2 kPanelSize{400, 400};

class CanvasRootTest : public UiFixture {
public:
    // Overlay canvas "A" > "Holder" > canvas "Panel" > button at its centre;
    // camera canvas "B" beside it.
    void SetUp() override {
        GameObject& cam = Create("Camera");
        cam.transform().SetPosition({0, 1, -5});
        camera = &cam.AddComponent<Camera>();
        a = &MakeCanvas("A");
        b = &MakeCanvas("B");
        b->SetRenderMode(RenderMode::ScreenSpaceCamera);
        b->SetWorldCamera(camera);
        holder = &MakeRect(a->transform(), "Holder", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        RectTransform& panelRect = MakeRect(*holder, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize});
        panel = &panelRect.gameObject().AddComponent<Canvas>();
        RectTransform& buttonRect = MakeRect(panelRect, "Button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
        buttonRect.gameObject().AddComponent<Image>();
        buttonRect.gameObject().AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        StepFrames(1);
    }
    void Step() { StepFrames(1); }

    Camera* camera = nullptr;
    Canvas* a = nullptr;
    Canvas* b = nullptr;
    RectTransform* holder = nullptr;
    Canvas* panel = nullptr;
    int clicks = 0;
};

struct RootCase {
    const char* name;
    std::function<void(CanvasRootTest&)> change;
    const char* root;  // the canvas the panel belongs to afterwards
};
void PrintTo(const RootCase& c, std::ostream* os) { *os << c.name; }

class CanvasRootChangeTest : public CanvasRootTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(CanvasRootChangeTest, LayoutAndPointerEventsFollowTheNewRoot) {
    const RootCase& c = GetParam();
    ASSERT_EQ(panel->rootCanvas(), a);  // what the panel knew before the change
    ASSERT_FALSE(panel->isRootCanvas());

    c.change(*this);
    panel->rectTransform()->SetSizeDelta(kPanelSize);  // a root is sized again by the layout
    StepFrames(1);

    const std::string root = c.root;
    const bool isRoot = root == "Panel";
    ASSERT_NE(panel->rootCanvas(), nullptr);
    EXPECT_EQ(panel->rootCanvas()->gameObject().name(), root);
    EXPECT_EQ(panel->isRootCanvas(), isRoot);
    EXPECT_EQ(panel->eventCamera(), root == "B" ? camera : nullptr);
    const Rect placed = panel->rectTransform()->rect();
    if (isRoot) {
        EXPECT_FLOAT_EQ(placed.width, static_cast<float>(Screen::width()) / panel->scaleFactor());
        EXPECT_FLOAT_EQ(placed.height, static_cast<float>(Screen::height()) / panel->scaleFactor());
    } else {
        EXPECT_FLOAT_EQ(placed.width, kPanelSize.x);
        EXPECT_FLOAT_EQ(placed.height, kPanelSize.y);
    }

    Frame(InputEvent::TouchDown(0, kCentre));
    Frame(InputEvent::TouchUp(0, kCentre));
    EXPECT_EQ(clicks, 1);
    PointerEventData* e = EventSystem::current()->GetPointerEventData(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->pressEventCamera(), root == "B" ? camera : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CanvasRootChangeTest,
    ::testing::Values(
        RootCase{"PanelMovedToTheTopLevel", [](CanvasRootTest& t) { (*t.panel).transform().SetParent(nullptr, false); },
                 "Panel"},
        RootCase{"AncestorMovedToTheTopLevel", [](CanvasRootTest& t) { (*t.holder).SetParent(nullptr, false); }, "Panel"},
        RootCase{"PanelMovedIntoAnotherCanvas",
                 [](CanvasRootTest& t) { (*t.panel).transform().SetParent(&(*t.b).transform(), false); }, "B"},
        RootCase{"AncestorMovedIntoAnotherCanvas",
                 [](CanvasRootTest& t) { (*t.holder).SetParent(&(*t.b).transform(), false); }, "B"},
        RootCase{"TopLevelPanelMovedBackIntoACanvas",
                 [](CanvasRootTest& t) {
                     (*t.panel).transform().SetParent(nullptr, false);
                     t.Step();
                     (*t.panel).transform().SetParent(&(*t.holder), false);
                 },
                 "A"},
        RootCase{"RootCanvasSwitchedOff", [](CanvasRootTest& t) { (*t.a).SetEnabled(false); }, "Panel"},
        RootCase{"RootCanvasRemoved", [](CanvasRootTest& t) { DestroyImmediate(&(*t.a)); }, "Panel"},
        RootCase{"RootCanvasSwitchedOffWhileHidden",
                 [](CanvasRootTest& t) {
                     GameObject& go = (*t.a).gameObject();
                     go.SetActive(false);
                     t.Step();
                     (*t.a).SetEnabled(false);
                     go.SetActive(true);
                 },
                 "Panel"},
        RootCase{"CanvasAddedAboveTheHolder",
                 [](CanvasRootTest& t) {
                     (*t.holder).SetParent(nullptr, false);
                     t.Step();
                     (*t.holder).gameObject().AddComponent<Canvas>();
                 },
                 "Holder"}),
    [](const ::testing::TestParamInfo<RootCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
