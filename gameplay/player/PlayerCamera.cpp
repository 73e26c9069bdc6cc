// Player: where the follow camera looks and what it follows, decided after
// each frame's updates by the player's state; and the location trigger that
// tells which cover spot's camera point to hold at.
#include <limits>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/levels/Location.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerModel.h"

namespace Vellmark {
namespace {

constexpr std::string_view kLocationTag = "Location";

// Null covers both no location and a location without a camera point; callers then leave the
// camera target or rotation as it is.
engine::Transform* CameraPointOf(const engine::Ref<Location>& l) {
    const Location* location = l.get();
    return location != nullptr ? location->cameraLocation.get() : nullptr;
}

}  // namespace

// The rotation that turns the camera from where it stands towards the model's bone. Identity is
// the answer when either is missing.
engine::Quaternion Player::cameraRotation() const {
    const CameraFollow* follow = cameraFollow();
    const PlayerModel* model = playerModel.get();
    const engine::Transform* bone = model != nullptr ? model->boneToRotate.get() : nullptr;
    if (follow == nullptr || bone == nullptr) return engine::Quaternion::identity();
    const engine::Quaternion look = engine::Quaternion::LookRotation(bone->position() - follow->transform().position());
    const float length = std::sqrt(engine::Quaternion::Dot(look, look));
    // No positive float is below denorm_min, so this catches exactly a zero length, which could
    // not be normalized.
    if (length < std::numeric_limits<float>::denorm_min()) return engine::Quaternion::identity();
    return look.normalized();
}

// Eases instead of snapping: each call turns a share of the remaining way, a tenth at dt 0.02, and
// the clamp caps it at the full turn on long frames.
void Player::CameraLookAt(const engine::Quaternion& to) {
    CameraFollow* follow = cameraFollow();
    if (follow == nullptr) return;
    engine::Transform& cam = follow->transform();
    cam.SetRotation(engine::Quaternion::Lerp(cam.rotation(), to, engine::Mathf::Clamp01(5.0f * engine::Time::deltaTime())));
}

void Player::CameraLookAt2() {
    if (engine::Transform* point = CameraPointOf(location)) CameraLookAt(point->rotation());
}

void Player::TweekCameraFOV() {
    engine::Camera* main = engine::Camera::main();
    if (main == nullptr) return;
    // Zooms in while the button is down. At dt 0.02 a step covers 0.04 of the gap, so 60 first
    // becomes 59.2 on the way to 40.
    const float goal = engine::Input::GetMouseButton(0) ? 40.0f : 60.0f;
    const float k = engine::Mathf::Clamp01(2.0f * engine::Time::deltaTime());
    main->SetFieldOfView(main->fieldOfView() + (goal - main->fieldOfView()) * k);
}

// Each state either sets the follow target and offset or leaves them to other code: in Aim,
// AimInUpdate moves the target. While the death camera is on, nothing here touches the camera.
void Player::HandleCamera() {
    CameraFollow* follow = cameraFollow();
    if (follow == nullptr || follow->isDeathCamOn) return;
    const engine::Vector3 behind = engine::Vector3::up() * 2.2f - transform().forward() * 4.0f;
    switch (playerState) {
        case PlayerState::Idle:
        case PlayerState::Move:
            if (!inALocation) {
                CameraLookAt(cameraRotation());
                follow->target = transform().position();
                follow->offset = behind;
            } else {
                // Standing idle in a location keeps the current view; only walking turns the
                // camera after the player. The position comes from lastLocation, the trigger being
                // touched, not from location.
                if (playerState == PlayerState::Move) CameraLookAt(cameraRotation());
                if (engine::Transform* point = CameraPointOf(lastLocation)) follow->target = point->position();
                follow->offset = engine::Vector3::zero();
            }
            // Comes after the branch above because it overrides both target and offset, even
            // inside a location. The camera follows the player from higher up, 4 instead of 2.2.
            if (playerState == PlayerState::Move && stairs) {
                follow->target = transform().position();
                follow->offset = engine::Vector3::up() * 4.0f - transform().forward() * 4.0f;
            }
            return;
        case PlayerState::Aim:
            TweekCameraFOV();
            if (engine::Transform* point = CameraPointOf(location))
                if (engine::Transform* faced = point->parent())
                    CameraLookAt(engine::Quaternion::LookRotation(faced->position() - point->position()));
            return;
        case PlayerState::Shoot:
        case PlayerState::Reload:
            return;
        case PlayerState::Cover: {
            CameraLookAt2();
            const float k = engine::Mathf::Clamp01(5.0f * engine::Time::deltaTime());
            if (engine::Transform* point = CameraPointOf(location))
                follow->target = follow->target + (point->position() - follow->target) * k;
            follow->offset = follow->offset + (engine::Vector3::zero() - follow->offset) * k;
            return;
        }
        // Unlike cover, the position is set at once and only the rotation eases.
        case PlayerState::Die:
            CameraLookAt(cameraRotation());
            if (engine::Transform* point = CameraPointOf(location)) follow->target = point->position();
            follow->offset = engine::Vector3::zero();
            return;
    }
    // Every case returns, so this is reached only by a value outside the listed states.
    throw std::out_of_range("Player.HandleCamera: playerState");
}

// Repeats while the player is inside the trigger. The component lookup is skipped once
// lastLocation matches the current location. Setting inALocation each time also restores it when
// leaving one location trigger clears it while another is still touched.
void Player::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag(kLocationTag)) return;
    if (!(lastLocation == location.get())) lastLocation = other.gameObject().GetComponent<Location>();
    inALocation = true;
}

void Player::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(kLocationTag)) inALocation = false;
}

}  // namespace Vellmark
