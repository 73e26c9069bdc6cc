/*
 * Feeds each pointer's position and button state through one sequence per frame: hit test, press,
 * hover change, then drag or release. Run chooses between touches and the mouse, Slot finds the
 * pointer's record, and ProcessPointer calls the remaining steps, which deliver events through
 * ExecuteEvents. State that must last between frames, such as the pressed, dragged and hovered
 * objects, lives in that record, while hits_ is scratch refilled for each pointer. The raycast
 * result has to be stored before Press copies it, and Release clears the press only after its
 * handlers have run.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

EventSystem::EventSystem(World& world)
    : world_(world), input_(world.Service<InputSystem>()), canvases_(world.Service<CanvasSystem>()) {
    // After the input system (made above) and the canvas placement in the Input phase.
    hits_.reserve(32);
    world_.AddSystem(FramePhase::Input, this);
}

EventSystem::~EventSystem() { world_.RemoveSystem(FramePhase::Input, this); }

EventSystem* EventSystem::current() {
    World* w = World::Current();
    return w != nullptr ? &w->Service<EventSystem>() : nullptr;
}

// The result points into a fixed array, so a kept pointer may later describe another pointer id
// once Slot has recycled the record.
PointerEventData* EventSystem::GetPointerEventData(int pointerId) {
    for (PointerEventData& p : pointers_)
        if (p.active_ && p.pointerId == pointerId) return &p;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const PointerEventData& p : pointers_)
        if (p.active_ && p.pointerId == pointerId)
            // A lifted finger is over nothing; the mouse keeps hovering.
            return (p.pressed_ || pointerId == PointerEventData::kMouseLeftId) && p.pointerCurrentRaycast.isValid();
    return false;
}

// Fills the caller's vector rather than hits_, so a query made from inside a handler leaves the
// frame's own results alone.
void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
    GraphicRaycaster::RaycastAll(canvases_, screenPoint, out);
}

PointerEventData& EventSystem::Slot(int pointerId) {
    if (PointerEventData* p = GetPointerEventData(pointerId)) return *p;
    // Reuse the slot that has been idle longest (never one that is pressed).
    PointerEventData* best = nullptr;
    for (PointerEventData& p : pointers_) {
        if (!p.active_) {
            best = &p;
            break;
        }
        // Among idle records the smallest lastFrame_ wins: with records last used in frames 90 and
        // 120, the one from frame 90 is recycled.
        if (!p.pressed_ && (best == nullptr || p.lastFrame_ < best->lastFrame_)) best = &p;
    }
    if (best == nullptr) best = &pointers_[0];
    *best = PointerEventData{};
    best->pointerId = pointerId;
    best->active_ = true;
    return *best;
}

void EventSystem::Run(FramePhase) {
    const InputState& state = input_.state();
    const TouchTracker& touches = state.touches();
    if (touches.count() > 0) {
        for (int i = 0; i < touches.count(); ++i) {
            const Touch& t = touches.Get(i);
            const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            ProcessPointer(Slot(t.fingerId), t.position, t.phase == TouchPhase::Began, ended,
                           t.phase == TouchPhase::Canceled, false);
        }
        // The mouse record is not touched in a frame with touches, so a mouse press can stay open
        // until the touches are gone.
        return;
    }
    // down and up can both be set in one frame; ProcessPointer then runs Press and Release in the
    // same call, so a quick click is not lost.
    const ButtonState& left = state.mouseButton(0);
    PointerEventData& mouse = Slot(PointerEventData::kMouseLeftId);
    // A release missed while fingers were the pointers still ends the press.
    const bool released = (left.up() && (mouse.pressed_ || left.down())) || (mouse.pressed_ && !left.held() && !left.down());
    ProcessPointer(mouse, state.mousePosition(), left.down(), released, false, true);
}

void EventSystem::ProcessPointer(PointerEventData& e, Vector2 position, bool pressed, bool released, bool canceled,
                                 bool hoverWhileUp) {
    // A record seen for the first time has no earlier position, so its delta is zero instead of a
    // jump from the origin.
    e.delta = e.tracked_ ? position - e.position : Vector2::zero();
    e.position = position;
    e.tracked_ = true;
    e.lastFrame_ = world_.clock().frameCount();
    e.Reset();

    GraphicRaycaster::RaycastAll(canvases_, position, hits_);
    e.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
    GameObject* current = e.pointerCurrentRaycast.gameObject.get();

    if (pressed) {
        e.delta = Vector2::zero();
        Press(e, current);
    }
    // After a press this normally returns at once, because Press has already moved the hover to
    // the same target.
    if (e.pressed_ || hoverWhileUp) EnterExit(e, current);
    if (!released) {
        if (e.pressed_) Drag(e);
        return;
    }
    if (e.pressed_) Release(e, current, canceled);
    // A lifted finger hovers over nothing, so its remaining enter chain is exited, after the up
    // and click handlers have run.
    if (!hoverWhileUp) EnterExit(e, nullptr);
}

void EventSystem::Press(PointerEventData& e, GameObject* current) {
    e.pressed_ = true;
    e.eligibleForClick = true;
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    // Enter events go out before the down event, so a finger's target is entered before it is
    // pressed.
    EnterExit(e, current);

    GameObject* pressedGo = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(current, e, &IPointerDownHandler::OnPointerDown);
    // With no down handler in the hierarchy, the nearest click handler takes the press; otherwise
    // Release would have no pressed object to match for a click.
    if (pressedGo == nullptr) pressedGo = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    const float now = static_cast<float>(world_.clock().unscaledTime());
    // Compared before SetPointerPress records the new press. With the default 0.3 s, presses on
    // one object at 1.0, 1.2 and 1.6 s give click counts 1, 2 and 1.
    if (pressedGo != nullptr && pressedGo == e.lastPress() && now - e.clickTime < doubleClickTime)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    e.SetPointerPress(pressedGo);
    e.SetRawPointerPress(current);
    // The drag target is looked up separately from the press target, so a button inside a
    // scrolling parent can take the press while the parent takes the drag.
    e.SetPointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(current));
    if (GameObject* drag = e.pointerDrag())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, e, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Drag(PointerEventData& e) {
    GameObject* drag = e.pointerDrag();
    if (drag == nullptr || !e.IsPointerMoving()) return;
    if (!e.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 7) gives 85 <
        // 100 and waits, while (6, 8) gives 100 and starts the drag. The distance is taken from
        // the press position, so slow movement adds up over frames.
        if (e.useDragThreshold && (e.pressPosition - e.position).sqrMagnitude() < threshold * threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, e, &IBeginDragHandler::OnBeginDrag);
        e.dragging = true;
    }
    if (e.pointerPress() != drag) {
        // A drag taken by another object ends the press: no click.
        ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress(), e, &IPointerUpHandler::OnPointerUp);
        e.eligibleForClick = false;
        e.SetPointerPress(nullptr);
        e.SetRawPointerPress(nullptr);
    }
    // Read again from the record because handlers have run since `drag` was fetched; Execute
    // accepts null.
    ExecuteEvents::Execute<IDragHandler>(e.pointerDrag(), e, &IDragHandler::OnDrag);
}

void EventSystem::Release(PointerEventData& e, GameObject* current, bool canceled) {
    ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress(), e, &IPointerUpHandler::OnPointerUp);
    // A click needs the pressed object to be the nearest click handler under the release point. If
    // a child took the press with only a down handler, a click handler on its parent gets no
    // click.
    GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    if (!canceled && e.eligibleForClick && e.pointerPress() != nullptr && e.pointerPress() == upHandler)
        ExecuteEvents::Execute<IPointerClickHandler>(e.pointerPress(), e, &IPointerClickHandler::OnPointerClick);
    if (e.dragging && e.pointerDrag() != nullptr)
        ExecuteEvents::Execute<IEndDragHandler>(e.pointerDrag(), e, &IEndDragHandler::OnEndDrag);
    // Cleared last, so the up, click and end-drag handlers still see the press and drag state of
    // the gesture they finish.
    e.pressed_ = false;
    e.eligibleForClick = false;
    e.dragging = false;
    e.SetPointerPress(nullptr);
    e.SetRawPointerPress(nullptr);
    e.SetPointerDrag(nullptr);
}

namespace {
bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject& go) {
    return go.transform().IsChildOf(ancestor.transform());
}
}  // namespace

// Moving from sibling B to sibling C under A exits B and enters C, while A gets neither event
// because it holds both. A null target exits the whole chain up to the root; a null old object
// enters the whole chain.
void EventSystem::EnterExit(PointerEventData& e, GameObject* target) {
    GameObject* old = e.pointerEnter();
    if (old == target) return;
    // Exit every object from the old one up to (not including) the first that
    // also holds the new target; enter from there down to the new target.
    GameObject* common = nullptr;
    for (Transform* t = old != nullptr ? &old->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (target != nullptr && IsAncestorOrSelf(t->gameObject(), *target)) {
            common = &t->gameObject();
            break;
        }
        ExecuteEvents::Execute<IPointerExitHandler>(&t->gameObject(), e, &IPointerExitHandler::OnPointerExit);
    }
    e.SetPointerEnter(target);
    if (target == nullptr) return;
    // Enter top-down is not needed by anyone; bottom-up keeps it allocation free.
    for (Transform* t = &target->transform(); t != nullptr && &t->gameObject() != common; t = t->parent())
        ExecuteEvents::Execute<IPointerEnterHandler>(&t->gameObject(), e, &IPointerEnterHandler::OnPointerEnter);
}

}  // namespace engine
