// Pointer input fed through the input system reaches UI elements: clicks,
// the live pointer record during a drag, hit-test order, canvas groups and
// button bindings by method name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Toggle.h"

namespace engine::testing {
namespace {

// Plays touch and mouse events into a scene of UI elements and checks which callbacks and click
// counts come out. PointerEventsTest supplies the buttons, the click counters and the tap; the
// parameterised fixtures derive from it and run one body over a table of cases. Frame plays one
// event in a frame of its own, while Feed leaves events waiting for the next StepFrames, so
// several can land in the same frame. Small probe components on the hit objects record what
// reaches them. Counts are never reset within a test, so each later expectation includes the
// earlier taps.
constexpr Vector2 kCentre{540, 960};

// Target for bindings by method name. It can be called through a registered name, through a
// message to its object or through a direct member pointer, and each route adds one to the same
// count.
class ClickTarget : public MonoBehaviour {
public:
    // The string is what a binding is looked up by, so it must match the name given to
    // AddPersistentListener exactly; renaming the method alone would not change it.
    ClickTarget() { RegisterMethod("OnPressed", &ClickTarget::OnPressed); }
    void OnPressed() { ++presses; }
    int presses = 0;
};

// Keeps the record of its press, as the thumb joystick does, and reads it
// every frame.
class DragProbe : public MonoBehaviour, public IPointerDownHandler, public IDragHandler, public IBeginDragHandler {
public:
    // Keeps a pointer to the event system's own record, not a copy, so later moves show up in it
    // without another callback. A second press on the same object replaces it.
    void OnPointerDown(PointerEventData& e) override { record = &e; }
    void OnBeginDrag(PointerEventData&) override { ++beginDrags; }
    void OnDrag(PointerEventData& e) override {
        ++drags;
        dragPositions.push_back(e.position);
    }
    void Update() override {
        // The pointer is not cleared on release, so pressed() is what ends the readings. The press
        // reaches OnPointerDown before this Update in the same frame, which is why the press
        // position itself is the first reading.
        if (record != nullptr && record->pressed()) seen.push_back(record->position);
    }
    PointerEventData* record = nullptr;
    std::vector<Vector2> seen;
    std::vector<Vector2> dragPositions;
    int drags = 0;
    int beginDrags = 0;
};

// Shared scene helpers. Tests hold counters by index, and the counts live on the heap, so adding
// another counter does not disturb the listeners already bound.
class PointerEventsTest : public UiFixture {
protected:
    Button& MakeButton(Transform& parent, std::string_view name, Vector2 at, Vector2 size = {200, 100}) {
        // Both anchors sit at the parent's lower left corner and the pivot is the middle, so the
        // position is the button's centre measured from that corner. With the default size at
        // (540, 960) the button covers x 440 to 640 and y 910 to 1010.
        RectTransform& rt = MakeRect(parent, name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, at, size});
        rt.gameObject().AddComponent<Image>();
        Button& b = rt.gameObject().AddComponent<Button>();
        return b;
    }
    int Count(Button& b) {
        // The listener shares ownership of the count with counters_, so the count stays valid for
        // as long as either of them exists. The returned index is the position of the newest
        // entry.
        auto counter = std::make_shared<int>(0);
        b.onClick.AddListener([counter] { ++*counter; });
        counters_.push_back(counter);
        return static_cast<int>(counters_.size()) - 1;
    }
    int Clicks(int counter) const { return *counters_[static_cast<std::size_t>(counter)]; }
    // Plays press, move and release in three separate frames, then two idle ones. The move is sent
    // even when both points are equal, so a release elsewhere always follows a frame in which the
    // pointer was already there.
    void Tap(Vector2 down, Vector2 up) {
        Frame(InputEvent::TouchDown(0, down));
        Frame(InputEvent::TouchMove(0, up));
        Frame(InputEvent::TouchUp(0, up));
        StepFrames(2);
    }

    std::vector<std::shared_ptr<int>> counters_;
};

// One press at kCentre and where it is let go. The mouse flag picks the device, and clicks is the
// expected total after the release.
struct ClickCase {
    const char* name;
    bool mouse;
    Vector2 releaseAt;
    int clicks;
};

class ClickTest : public PointerEventsTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, ClicksOnlyWhenReleasedOverTheButton) {
    const ClickCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas.transform(), "Play", kCentre);
    const int counter = Count(button);
    if (c.mouse) {
        Frame(InputEvent::MouseDown(0, kCentre));
        Frame(InputEvent::MouseMove(c.releaseAt));
        Frame(InputEvent::MouseUp(0, c.releaseAt));
        StepFrames(2);
    } else {
        Tap(kCentre, c.releaseAt);
    }
    EXPECT_EQ(Clicks(counter), c.clicks);
}

// The button spans x 440 to 640. A release at (560, 970) is about 22 pixels from the press but
// still inside, so it clicks; one at x 640 lies exactly on the right edge and counts as outside.
INSTANTIATE_TEST_SUITE_P(Pointers, ClickTest,
                         ::testing::Values(ClickCase{"TouchInside", false, {560, 970}, 1},
                                           ClickCase{"TouchOutside", false, {100, 100}, 0},
                                           ClickCase{"TouchJustOutsideEdge", false, {640, 960}, 0},
                                           ClickCase{"MouseInside", true, {540, 960}, 1},
                                           ClickCase{"MouseOutside", true, {540, 1500}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerEventsTest, PressAndReleaseInOneFrameClicksOnce) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas.transform(), "Play", kCentre);
    const int counter = Count(button);
    // Feed instead of Frame puts the press and the release into the same frame. Input handling
    // that looked only at the state left at the end of a frame would see no button held and miss
    // the click.
    Feed(InputEvent::MouseDown(0, kCentre));
    Feed(InputEvent::MouseUp(0, kCentre));
    StepFrames(3);
    EXPECT_EQ(Clicks(counter), 1);
    // A finger tap shorter than a frame also clicks once.
    Feed(InputEvent::TouchDown(3, kCentre));
    Feed(InputEvent::TouchUp(3, kCentre));
    StepFrames(3);
    EXPECT_EQ(Clicks(counter), 2);
}

// Switches off one condition at a time and restores it before the next, so each missing click has
// a single cause. The last tap proves that the button works again after both.
TEST_F(PointerEventsTest, DisabledOrNonInteractableButtonDoesNotClick) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas.transform(), "Play", kCentre);
    const int counter = Count(button);
    button.SetInteractable(false);
    Tap(kCentre, kCentre);
    EXPECT_EQ(Clicks(counter), 0);
    button.SetInteractable(true);
    button.gameObject().SetActive(false);
    Tap(kCentre, kCentre);
    EXPECT_EQ(Clicks(counter), 0);
    button.gameObject().SetActive(true);
    Tap(kCentre, kCentre);
    EXPECT_EQ(Clicks(counter), 1);
}

TEST_F(PointerEventsTest, DragUpdatesTheLivePointerRecordEveryFrame) {
    Canvas& canvas = MakeCanvas();
    RectTransform& area = MakeRect(canvas.transform(), "Stick", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    area.gameObject().AddComponent<Image>();
    DragProbe& probe = area.gameObject().AddComponent<DragProbe>();

    // Distances from the press run 0, 4, 4, about 22, then 67 twice. The repeated points are
    // frames in which the finger rests: they add a reading in Update but no OnDrag.
    const std::vector<Vector2> path = {{300, 300}, {304, 300}, {304, 300}, {320, 310}, {360, 330}, {360, 330}};
    Frame(InputEvent::TouchDown(0, path[0]));
    for (std::size_t i = 1; i < path.size(); ++i) Frame(InputEvent::TouchMove(0, path[i]));
    ASSERT_NE(probe.record, nullptr);
    EXPECT_EQ(probe.seen, path);  // one reading per frame, the stationary ones too
    EXPECT_EQ(probe.record->pressPosition, path[0]);
    // The last move repeats the previous position, so the delta must have gone back to zero
    // instead of keeping the (40, 20) of the frame before.
    EXPECT_EQ(probe.record->delta, Vector2::zero());
    EXPECT_EQ(probe.record->pointerId, 0);
    EXPECT_EQ(probe.record->pressEventCamera(), nullptr);  // overlay canvas
    // The drag begins once the finger is 10 pixels from the press, then
    // follows every frame it moves.
    EXPECT_EQ(probe.beginDrags, 1);
    EXPECT_EQ(probe.dragPositions, (std::vector<Vector2>{{320, 310}, {360, 330}}));

    Frame(InputEvent::TouchUp(0, {360, 330}));
    EXPECT_FALSE(probe.record->pressed());
    StepFrames(2);
    // Two more frames after the release add no readings, because the record no longer reports a
    // press.
    EXPECT_EQ(probe.seen.size(), path.size());
}

TEST_F(PointerEventsTest, MouseReleaseMissedWhileFingersWereDownStillEndsThePress) {
    Canvas& canvas = MakeCanvas();
    RectTransform& area = MakeRect(canvas.transform(), "Area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    area.gameObject().AddComponent<Image>();
    DragProbe& probe = area.gameObject().AddComponent<DragProbe>();
    Frame(InputEvent::MouseDown(0, {300, 300}));
    ASSERT_NE(probe.record, nullptr);
    // The area fills the canvas, so the finger's press lands on the same probe and overwrites its
    // record. The mouse record is kept aside here to check it afterwards.
    PointerEventData* mouse = probe.record;
    Feed(InputEvent::TouchDown(1, {800, 800}));
    Frame(InputEvent::MouseUp(0, {300, 300}));  // the finger is the pointer this frame
    Frame(InputEvent::TouchUp(1, {800, 800}));
    StepFrames(2);
    EXPECT_FALSE(mouse->pressed());
    // The move ends far beyond the 10 pixels that start a drag, so a mouse press still thought to
    // be held would show up as a drag here.
    Frame(InputEvent::MouseMove({500, 500}));
    EXPECT_EQ(probe.drags, 0);  // no drag without a button held
}

// Two overlaps are tested apart: between canvases at the centre and between siblings lower down.
// The canvas named Back has the higher order, 5 against 0, so it is the one on top.
TEST_F(PointerEventsTest, TopMostTargetTakesThePress) {
    Canvas& back = MakeCanvas("Back", 5);
    Canvas& front = MakeCanvas("Front", 0);
    Button& high = MakeButton(back.transform(), "HighOrder", kCentre);
    Button& low = MakeButton(front.transform(), "LowOrder", kCentre);
    Button& first = MakeButton(back.transform(), "FirstSibling", {540, 300});
    Button& second = MakeButton(back.transform(), "SecondSibling", {540, 300});
    const int h = Count(high), l = Count(low), a = Count(first), b = Count(second);
    Tap(kCentre, kCentre);
    Tap({540, 300}, {540, 300});
    EXPECT_EQ(Clicks(h), 1);  // the higher sorting order wins, whatever was made first
    EXPECT_EQ(Clicks(l), 0);
    EXPECT_EQ(Clicks(a), 0);
    EXPECT_EQ(Clicks(b), 1);  // later in the hierarchy is drawn on top
}

TEST_F(PointerEventsTest, NestedCanvasThatOverridesSortingIsOnTop) {
    Canvas& root = MakeCanvas("Root", 0);
    // The popup is the first child of the root and its button shares a spot with a later sibling.
    // Hierarchy order alone would pick the sibling, so a click in the popup can come only from its
    // own sorting order.
    RectTransform& popupRect = MakeRect(root.transform(), "Popup", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Canvas& popup = popupRect.gameObject().AddComponent<Canvas>();
    popup.SetOverrideSorting(true);
    popup.SetSortingOrder(10);
    Button& inPopup = MakeButton(popupRect, "InPopup", kCentre);
    Button& later = MakeButton(root.transform(), "LaterSibling", kCentre);  // drawn later on the root canvas
    const int p = Count(inPopup), l = Count(later);
    Tap(kCentre, kCentre);
    EXPECT_EQ(Clicks(p), 1);
    EXPECT_EQ(Clicks(l), 0);
    popup.SetOverrideSorting(false);  // now part of the root canvas: the later sibling is on top
    Tap(kCentre, kCentre);
    EXPECT_EQ(Clicks(p), 1);
    EXPECT_EQ(Clicks(l), 1);
}

// Writes a plus for each enter and a minus for each exit, so one string shows both the number of
// calls and their order.
class HoverProbe : public MonoBehaviour, public IPointerEnterHandler, public IPointerExitHandler {
public:
    void OnPointerEnter(PointerEventData&) override { log.push_back('+'); }
    void OnPointerExit(PointerEventData&) override { log.push_back('-'); }
    std::string log;
};

TEST_F(PointerEventsTest, MouseEntersAndExitsEachObjectOnce) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas.transform(), "Play", kCentre);
    // The icon covers the left half of its parent, x 440 to 540. Moving from 600 to 480 thus goes
    // from the bare button onto its child, which must not count as leaving the button.
    RectTransform& icon = MakeRect(button.transform(), "Icon", {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    icon.gameObject().AddComponent<Image>();
    HoverProbe& onButton = button.gameObject().AddComponent<HoverProbe>();
    HoverProbe& onIcon = icon.gameObject().AddComponent<HoverProbe>();
    Frame(InputEvent::MouseMove({600, 960}));  // the button, right of the icon
    Frame(InputEvent::MouseMove({480, 960}));  // the icon, still inside the button
    Frame(InputEvent::MouseMove({480, 961}));
    Frame(InputEvent::MouseMove({100, 100}));  // off both
    EXPECT_EQ(onButton.log, "+-");
    EXPECT_EQ(onIcon.log, "+-");
}

TEST_F(PointerEventsTest, PressBubblesToTheFirstParentThatHandlesIt) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas.transform(), "Play", kCentre);
    RectTransform& label = MakeRect(button.transform(), "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    label.gameObject().AddComponent<Image>();  // covers the button, handles nothing
    const int counter = Count(button);
    Tap(kCentre, kCentre);
    EXPECT_EQ(Clicks(counter), 1);
}

// Settings of the front button's group and the clicks expected on each of two buttons at the same
// spot, the front one inside the group and the back one outside it.
struct GroupCase {
    const char* name;
    bool blocksRaycasts;
    bool interactable;
    int backClicks;
    int frontClicks;
};

class CanvasGroupTest : public PointerEventsTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CanvasGroupTest, GroupDecidesWhatThePointerReaches) {
    const GroupCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    Button& back = MakeButton(canvas.transform(), "Back", kCentre);
    RectTransform& panel = MakeRect(canvas.transform(), "Popup", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = c.blocksRaycasts;
    group.interactable = c.interactable;
    Button& front = MakeButton(panel, "Front", kCentre);
    const int b = Count(back), f = Count(front);
    Tap(kCentre, kCentre);
    EXPECT_EQ(Clicks(b), c.backClicks);
    EXPECT_EQ(Clicks(f), c.frontClicks);
    EXPECT_EQ(EventSystem::current()->IsPointerOverGameObject(0), false);  // finger lifted
}

// Without blocksRaycasts the hit test passes over the group and the back button clicks. A group
// that blocks but is not interactable still takes the hit, so neither button clicks.
INSTANTIATE_TEST_SUITE_P(Groups, CanvasGroupTest,
                         ::testing::Values(GroupCase{"Blocks", true, true, 0, 1},
                                           GroupCase{"LetsThrough", false, true, 1, 0},
                                           GroupCase{"BlocksButNotInteractable", true, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerEventsTest, ButtonBindingsByMethodName) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas.transform(), "Play", kCentre);
    GameObject& controller = Create("Controller");
    ClickTarget& target = controller.AddComponent<ClickTarget>();
    GameObject& other = Create("Other");
    ClickTarget& messaged = other.AddComponent<ClickTarget>();

    button.onClick.AddPersistentListener(target, "OnPressed");
    button.onClick.AddPersistentListener(target, "NoSuchMethod");
    button.onClick.AddPersistentListener(other, "OnPressed");  // sent as a message to the object
    button.onClick.AddListener(&target, &ClickTarget::OnPressed);
    // The count covers bindings made by name, including the one whose method does not exist, and
    // leaves out the runtime listener.
    EXPECT_EQ(button.onClick.GetPersistentEventCount(), 3);

    Tap(kCentre, kCentre);
    EXPECT_EQ(target.presses, 2);  // the binding by name and the runtime listener
    EXPECT_EQ(messaged.presses, 1);
    EXPECT_EQ(errorCount(), 1);  // the unknown name, reported once

    // Removes the runtime listener and leaves the binding by name, so the next tap adds one press,
    // from 2 to 3. The unknown name is met again on that tap without a second error.
    button.onClick.RemoveListener(&target, &ClickTarget::OnPressed);
    Tap(kCentre, kCentre);
    EXPECT_EQ(target.presses, 3);
    EXPECT_EQ(errorCount(), 1);

    Destroy(controller);
    // Lets the destruction take effect before the tap. From here on the target reference must not
    // be read, so the check uses the other object, which has had one message from each of the
    // three taps.
    StepFrames(1);
    Tap(kCentre, kCentre);  // bindings to a destroyed target are skipped
    EXPECT_EQ(messaged.presses, 3);
}

TEST_F(PointerEventsTest, ListenerExceptionEndsOnlyThatListener) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas.transform(), "Play", kCentre);
    // Added before the counter, so the count reaches 1 only if the listeners after a throwing one
    // still run. The exception is expected to surface as one logged error.
    button.onClick.AddListener([] { throw std::runtime_error("boom"); });
    const int counter = Count(button);
    Tap(kCentre, kCentre);
    EXPECT_EQ(Clicks(counter), 1);
    EXPECT_EQ(errorCount(), 1);
}

TEST_F(PointerEventsTest, ToggleFlipsOnClickAndGroupKeepsOneOn) {
    Canvas& canvas = MakeCanvas();
    GameObject& groupObject =
        MakeRect(canvas.transform(), "Group", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}).gameObject();
    ToggleGroup& group = groupObject.AddComponent<ToggleGroup>();
    auto makeToggle = [&](std::string_view name, Vector2 at) -> Toggle& {
        RectTransform& rt = MakeRect(groupObject.transform(), name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, at, {100, 100}});
        rt.gameObject().AddComponent<Image>();
        return rt.gameObject().AddComponent<Toggle>();
    };
    Toggle& a = makeToggle("A", {200, 200});
    Toggle& b = makeToggle("B", {400, 200});
    std::vector<bool> aChanges;
    a.onValueChanged.AddListener([&](bool on) { aChanges.push_back(on); });
    // The listener is already attached, so a change raised by joining the group would appear in
    // aChanges as well. The expected list has just the switch on and the switch off caused by B;
    // the refused tap raises nothing.
    a.SetGroup(&group);
    b.SetGroup(&group);

    Tap({200, 200}, {200, 200});
    EXPECT_TRUE(a.isOn());
    Tap({200, 200}, {200, 200});  // the group does not allow switching off
    EXPECT_TRUE(a.isOn());
    Tap({400, 200}, {400, 200});
    EXPECT_TRUE(b.isOn());
    EXPECT_FALSE(a.isOn());
    EXPECT_EQ(aChanges, (std::vector<bool>{true, false}));
}

// A drag whose object was destroyed earlier in the frame (in FixedUpdate,
// before the UI reads input) reaches it no more: neither the move nor the
// release of that frame calls it.
class EndDragProbe : public MonoBehaviour, public IDragHandler, public IBeginDragHandler, public IEndDragHandler {
public:
    // The counts belong to the test and are held by reference, so they can still be read after the
    // component has been destroyed.
    EndDragProbe(int& drags, int& endDrags) : drags_(drags), endDrags_(endDrags) {}
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override { ++drags_; }
    void OnEndDrag(PointerEventData&) override { ++endDrags_; }
    void FixedUpdate() override {
        if (destroyNow) Destroy(&gameObject());
    }
    bool destroyNow = false;

private:
    int& drags_;
    int& endDrags_;
};

// The final event, played in the very frame in which the object destroys itself.
struct GoneDragCase {
    const char* name;
    InputEvent last;
};

class GoneDragTest : public PointerEventsTest, public ::testing::WithParamInterface<GoneDragCase> {};

TEST_P(GoneDragTest, DragEventsSkipAnObjectDestroyedEarlierInTheFrame) {
    Canvas& canvas = MakeCanvas();
    RectTransform& area = MakeRect(canvas.transform(), "Stick", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    area.gameObject().AddComponent<Image>();
    int drags = 0;
    int endDrags = 0;
    auto& probe = area.gameObject().AddComponent<EndDragProbe>(drags, endDrags);
    // A Ref tests false once its object is destroyed, so it can be checked at the end, when the
    // probe reference can no longer be used.
    const Ref<GameObject> stick(area.gameObject());
    Frame(InputEvent::TouchDown(0, {300, 300}));
    // Moves 40 pixels, enough to begin the drag and deliver its first OnDrag in one frame. The
    // drag is then under way when the object goes.
    Frame(InputEvent::TouchMove(0, {340, 300}));
    ASSERT_EQ(drags, 1);
    probe.destroyNow = true;
    Frame(GetParam().last);
    // The last event lies another 40 pixels on, so a move that got through would raise drags to 2,
    // and a release would raise endDrags to 1.
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(endDrags, 0);
    EXPECT_FALSE(stick);
    StepFrames(2);
    EXPECT_EQ(errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Events, GoneDragTest,
                         ::testing::Values(GoneDragCase{"move", InputEvent::TouchMove(0, {380, 300})},
                                           GoneDragCase{"release", InputEvent::TouchUp(0, {380, 300})}),
                         [](const ::testing::TestParamInfo<GoneDragCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
