/*
 * Turns a finger into a stick vector. OnPointerDown records the pointer and its camera; from then
 * on Update converts that pointer's position into the knob offset and normalizedPoint, which
 * Horizontal and Vertical return. The container is moved separately, by the first raw touch.
 * OnClickUp, run on the input manager's release event and on enabling, recentres knob and
 * container and zeroes the vector.
 */
#include "gameplay/input/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "gameplay/input/InputManager.h"

namespace Grivel {
namespace {
// The axis is looked up on the first call and kept for the later ones.
const engine::VirtualAxis& HorizontalAxis() {
    static const engine::VirtualAxis axis = engine::Input::Axis("Horizontal");
    return axis;
}
const engine::VirtualAxis& VerticalAxis() {
    static const engine::VirtualAxis axis = engine::Input::Axis("Vertical");
    return axis;
}
}  // namespace

void Joystick::Awake() {
    container = dynamic_cast<engine::RectTransform*>(&transform());
    engine::RectTransform* box = container.get();
    if (box == nullptr) {
        engine::Debug::LogError("Joystick '" + gameObject().name() + "' is not a UI element; it gives no input");
    } else if (box->childCount() == 0 || dynamic_cast<engine::RectTransform*>(box->GetChild(0)) == nullptr) {
        engine::Debug::LogError("Joystick '" + gameObject().name() + "' has no knob");
    } else {
        handle = static_cast<engine::RectTransform*>(box->GetChild(0));
    }
    const float boxWidth = box != nullptr ? box->rect().width : 0.0f;
    const float knobWidth = handle ? handle->rect().width : 0.0f;
    // The knob's travel from the centre, less a gap of 5: a container 300 wide with a knob 100
    // wide gives 150 - 50 - 5 = 95.
    maxLength = boxWidth * 0.5f - knobWidth * 0.5f - 5.0f;
    containersizeDeltaDevided2 = 50.0f;
    // Must be read here, because OnEnable and Start both set the container to kRestSize. Update
    // restores this size when a touch begins.
    if (box != nullptr) cachedContainerDelta = box->sizeDelta();
    // Subscribed until OnDestroy, not just while enabled. The event is static, so without the
    // removal there it would keep calling a destroyed joystick.
    Vellmark::InputManager::ClickedUp.Add(this, &Joystick::OnClickUp);
}

void Joystick::Start() {
    if (engine::RectTransform* box = container.get()) box->SetSizeDelta(kRestSize);
}

// Starts from the released state, which also means that OnJoystickUpAction is called on enabling.
void Joystick::OnEnable() { OnClickUp(); }

void Joystick::OnDestroy() { Vellmark::InputManager::ClickedUp.Remove(this, &Joystick::OnClickUp); }

engine::PointerEventData* Joystick::pointerEventData() const {
    if (!hasPointer_) return nullptr;
    engine::EventSystem* events = engine::EventSystem::current();
    return events != nullptr ? events->GetPointerEventData(pointerId_) : nullptr;
}

// With a margin of 50 on a screen 1080 wide, x must lie between 50 and 1030.
bool Joystick::WithinBoundaries(engine::Vector2 p) const {
    const float m = containersizeDeltaDevided2;
    return p.x - m >= 0.0f && p.x + m <= static_cast<float>(engine::Screen::width()) && p.y - m >= 0.0f &&
           p.y + m <= static_cast<float>(engine::Screen::height());
}

void Joystick::FollowToward(engine::Vector2 p, float fraction) {
    engine::RectTransform* box = container.get();
    if (box == nullptr) return;
    box->SetPosition(engine::Vector3::Lerp(box->position(), engine::Vector3(p.x, p.y, 0.0f), fraction));
}

void Joystick::Update() {
    engine::RectTransform* box = container.get();
    if (box == nullptr) return;
    // The share of the remaining distance covered in one step: with a = 1 and a frame of 0.02 s it
    // is 2 percent. The clamp keeps a long frame from overshooting the finger.
    const float follow = engine::Mathf::Clamp01(engine::Time::deltaTime() * static_cast<float>(a));

    if (engine::Input::touchCount() == 0) {
        // The limit is on the squared length, so a container within 0.00001 of its rest position
        // is not written again.
        if (box->anchoredPosition().sqrMagnitude() >= 1e-10f) box->SetAnchoredPosition(engine::Vector2::zero());
    } else {
        const engine::Touch touch = engine::Input::GetTouch(0);
        touch2 = touch.position;
        if (touch.phase == engine::TouchPhase::Began) {
            box->SetSizeDelta(cachedContainerDelta);
            box->SetPosition(engine::Vector3(touch.position.x, touch.position.y, 0.0f));
        } else if (touch.phase == engine::TouchPhase::Moved && WithinBoundaries(touch2)) {
            FollowToward(touch2, follow);
        }
    }

    if (!_isTouching) return;
    const engine::PointerEventData* e = pointerEventData();
    if (e == nullptr) return;
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*box, e->position, cam.get(), local))
        return;
    if (local.magnitude() > maxLength) local = local.normalized() * maxLength;
    point = local;
    if (engine::RectTransform* knob = handle.get()) knob->SetAnchoredPosition(point);
    // For a maxLength of 95, a finger 190 above the centre is first cut to (0, 95), giving m = 1
    // and the vector (0, 1); at 47.5 it gives m = 0.5 and (0, 0.5). A maxLength of zero or less
    // gives no deflection.
    const float m = maxLength > 0.0f ? engine::Mathf::Clamp01(point.magnitude() / maxLength) : 0.0f;
    normalizedPoint = engine::Vector2::ClampMagnitude(point, m);
    // Runs for a finger that is held still too, so the container goes on closing in after the
    // movement stops.
    if (WithinBoundaries(touch2)) FollowToward(touch2, follow);
}

void Joystick::OnPointerDown(engine::PointerEventData& e) {
    if (OnJoystickDownAction) OnJoystickDownAction();
    _isTouching = true;
    pointerId_ = e.pointerId;
    hasPointer_ = true;
    // Update needs the camera of the press to map screen positions into the container.
    cam = e.pressEventCamera();
}

void Joystick::OnDrag(engine::PointerEventData& e) {
    pointerId_ = e.pointerId;
    hasPointer_ = true;
}

void Joystick::OnClickUp() {
    // The subscription outlasts deactivation, so releases also arrive while the joystick is
    // switched off.
    if (!gameObject().activeSelf()) return;
    if (OnJoystickUpAction) OnJoystickUpAction();
    _isTouching = false;
    normalizedPoint = engine::Vector2::zero();
    if (engine::RectTransform* knob = handle.get()) knob->SetAnchoredPosition(engine::Vector2::zero());
    if (engine::RectTransform* box = container.get()) {
        box->SetAnchoredPosition(engine::Vector2::zero());
        box->SetSizeDelta(kRestSize);
    }
}

float Joystick::Horizontal() const {
    // Decided for each axis alone: with the stick at (0, 0.7), x comes from the input axis and y
    // from the stick.
    if (ArrowKeysSimulationEnabled && normalizedPoint.x == 0.0f) return engine::Input::GetAxis(HorizontalAxis());
    return normalizedPoint.x;
}

float Joystick::Vertical() const {
    if (ArrowKeysSimulationEnabled && normalizedPoint.y == 0.0f) return engine::Input::GetAxis(VerticalAxis());
    return normalizedPoint.y;
}

}  // namespace Grivel
