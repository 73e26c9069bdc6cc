// Player: aiming, from the press of the aim button at a cover spot until the
// release, and the ease back into cover. Three blend values rise while the
// pointer is held (or an arrow is nocked) and fall after the release: the draw
// (lerpValue), the lean-out (lerpValue2) and the trajectory (lerpValue3).
#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/LookAtConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Time.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/hud/DangerBar.h"
#include "gameplay/input/AimButtonPanel.h"
#include "gameplay/input/AimTriggerButton.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/input/Joystick.h"
#include "gameplay/levels/Location.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerAnimatorParameters.h"
#include "gameplay/player/PlayerModel.h"
#include "gameplay/player/PlayerMovement.h"
#include "gameplay/player/Rotation.h"
#include "gameplay/weapons/Arrow.h"

namespace Vellmark {
namespace {

// Null stands for a missing model as well as a missing animator, so callers need a single test.
engine::Animator* AnimatorOf(const engine::Ref<PlayerModel>& model) {
    PlayerModel* m = model.get();
    return m != nullptr ? m->animator.get() : nullptr;
}

// Does not clamp k: a k of 1.1 runs past b, so callers pass a value already held to 0..1.
float Lerp(float a, float b, float k) { return a + (b - a) * k; }

}  // namespace

// The flag pairs these subscriptions with CancelAim, which removes them and clears it. While it is
// set, another press does nothing, so no handler is added twice and no second Aim routine starts.
void Player::AimButton() {
    if (isListeningToClearLocation) return;
    isListeningToClearLocation = true;
    InputManager::ClickHold.Add(this, &Player::MousePositionToRotation);
    if (GameManager* gm = gameManager.get()) gm->LocationCleared.Add(this, &Player::CancelAim);
    LaunchCoroutine(DoActionCoroutine, Aim());
}

// Puts the player into the aim pose and state at once, then waits out the transition. AimInUpdate,
// MousePositionToRotation and the animation events are ignored until playerState is Aim.
engine::Routine Player::Aim() {
    engine::Animator* animator = AnimatorOf(playerModel);
    if (animator != nullptr) {
        animator->SetEnabled(true);
        animator->SetTrigger(AtRightCorner() ? PlayerAnim::kAimBowRight : PlayerAnim::kAimBowLeft);
        animator->SetApplyRootMotion(false);
    }
    playerState = PlayerState::Aim;
    // Starts the stick's accumulated angles at the centre of the range that
    // MousePositionToRotation clamps to.
    if (PlayerModel* model = playerModel.get()) model->rotation = engine::Vector3::zero();
    if (engine::LookAtConstraint* look = lookAtConstraint()) look->SetEnabled(false);
    if (Rotation* r = rotation()) r->SetEnabled(true);
    PlayerMovement* walker = playerMovement.get();
    co_await engine::WaitForSeconds(walker != nullptr ? walker->WaitDelay() : 1.0f);
}

// Reached from the animation event through PlayerModel. Setting holding lets AimInUpdate keep
// raising the blends even when the pointer is no longer pressed.
void Player::PlayerNewArrow() {
    if (playerState != PlayerState::Aim) return;
    holding = true;
    GameManager* gm = gameManager.get();
    // The arrow pool's template carries an Arrow at its root.
    Arrow* item = gm != nullptr ? dynamic_cast<Arrow*>(gm->arrowPooler().GetItem()) : nullptr;
    // Stored even when null, so an empty pool leaves no reference to an earlier arrow; CancelAim
    // checks before returning it.
    arrow = item;
    if (item != nullptr) {
        item->gameObject().SetActive(true);
        PlayerModel* model = playerModel.get();
        engine::Transform* slot = nullptr;
        if (model != nullptr) slot = AtRightCorner() ? model->arrowLocationRight.get() : model->arrowLocationLeft.get();
        // Parented without keeping the world pose, then zeroed, so the arrow sits exactly on the
        // slot wherever the pool last left it.
        item->transform().SetParent(slot, false);
        item->transform().SetLocalPosition(engine::Vector3::zero());
        item->transform().SetLocalEulerAngles(engine::Vector3::zero());
    }
    if (engine::AudioSource* audio = bowAudioSource()) {
        audio->SetPitch(engine::Random::Range(0.9f, 1.1f));
        audio->SetVolume(0.05f);
        if (auto clip = arrowLoadAudioClip()) audio->PlayOneShot(clip);
    }
    SetBowTrigger(PlayerAnim::kBowNocked);
}

// Called with true by the arming event and with false by the shot event. The value switches the
// line, the marker and the bone rotation together; only true subscribes Shoot to the release.
void Player::PlayerCanAim(bool value) {
    if (playerState != PlayerState::Aim) return;
    // One release looses one arrow: a second arming event in the same draw
    // does not subscribe the shot again.
    if (value && !shootSubscribed_) {
        shootSubscribed_ = true;
        InputManager::ClickedUp.Add(this, &Player::Shoot);
    }
    if (engine::LineRenderer* line = lineRenderer.get()) line->SetEnabled(value);
    if (engine::ParticleSystem* marker = particleSystemHit()) marker->gameObject().SetActive(value);
    // Until this draw's trajectory is drawn, the line shows the last one; the
    // marker must not claim the hit that one found (the enemy may have gone).
    if (value) HideHitOnMarker();
    canRotateModel = value;
    // The first event of an aim has no direction from the guide yet, so the camera point's forward
    // seeds it and the end point goes 10 units ahead. The flag is set again when the aim ends,
    // either back in cover or through CancelAim.
    if (firstAim) {
        firstAim = false;
        if (const Location* l = location.get())
            if (engine::Transform* cam = l->cameraLocation.get()) {
                aimDirection = cam->forward();
                if (engine::Transform* end = endLocation()) end->SetPosition(cam->position() + aimDirection * 10.0f);
            }
    }
}

// Runs while the pointer is held and adds the stick's deflection as a rate, so the turn does not
// depend on the frame rate. With sensitivity 100, a deflection of 0.5 and dt 0.02, the angle
// changes by 1.
void Player::MousePositionToRotation() {
    if (playerState != PlayerState::Aim) return;
    PlayerModel* model = playerModel.get();
    Grivel::Joystick* stick = joystick();
    if (model == nullptr || stick == nullptr) return;
    const float dt = engine::Time::deltaTime();
    // Mirrors the vertical axis between corners: the same upward push raises rotation.z at the
    // right corner and lowers it at the left.
    const float side = AtRightCorner() ? -1.0f : 1.0f;
    model->rotation.y += stick->Horizontal() * sensitivity * dt;
    model->rotation.z -= dt * (stick->Vertical() * sensitivity * side);
    model->rotation.y = engine::Mathf::Clamp(model->rotation.y, -50.0f, 50.0f);
    model->rotation.z = engine::Mathf::Clamp(model->rotation.z, -50.0f, 50.0f);
}

// Runs the aim as a chain of blends. On the rise, lerpValue2 waits for lerpValue to pass 0.9 and
// lerpValue3 waits for lerpValue2 to pass 0.99. On the fall, lerpValue drops first, lerpValue2
// follows once it is under 0.1, and lerpValue3 follows once lerpValue2 is under 0.1. Changing a
// rate or threshold shifts every later stage.
void Player::AimInUpdate() {
    if (playerState != PlayerState::Aim) return;
    CameraFollow* follow = cameraFollow();
    if (follow == nullptr || follow->isDeathCamOn) return;
    const Location* l = location.get();
    PlayerModel* model = playerModel.get();
    if (l == nullptr || model == nullptr) return;
    engine::Animator* animator = model->animator.get();
    const float dt = engine::Time::deltaTime();
    const bool right = l->locationType == LocationType::RightCorner;

    // Early in the draw the weight is held at 0 instead of near 1. From 0.1 on it is the
    // complement of the lean-out: 0.4 gives 0.6. On a released frame the later call near the end
    // replaces this weight.
    if (animator != nullptr)
        animator->SetLayerWeight(PlayerAnim::kCoverLayer, lerpValue2 < 0.1f ? 0.0f : 1.0f - lerpValue2);
    if (lerpValue3 > 0.2f) DrawLine();

    // The blends can step past 1, as 0.98 + 5 * 0.02 = 1.08, so the camera offsets use a clamped
    // copy. They run from the Max values at 0 to the Min values at 1.
    const float k = engine::Mathf::Clamp01(lerpValue2);
    backCameraOffset = Lerp(backCameraOffsetMax, backCameraOffsetMin, k);
    upCameraOffset = Lerp(upCameraOffsetMax, upCameraOffsetMin, k);
    // Puts the camera on opposite sides for the two corners: halfway between a Max of 2 and a Min
    // of 1 the offset is 1.5 at the right corner and -1.5 otherwise.
    const float side = right ? 1.0f : -1.0f;
    leftCameraOffset = Lerp(side * leftCameraOffsetMax, side * leftCameraOffsetMin, k);

    // CancelAim leaves the direction at zero, and the camera placement below needs a real one, so
    // the main camera's forward stands in.
    if ((aimDirection - engine::Vector3::zero()).sqrMagnitude() < 1e-10f)
        if (engine::Camera* main = engine::Camera::main()) aimDirection = main->transform().forward();

    engine::Transform* fire = l->fireLocation.get();
    engine::Transform* cover = l->coverLocation.get();
    if (fire != nullptr) {
        // An aim of (0, 0, 1) gives (-1, 0, 0). Aiming straight up or down makes the cross product
        // vanish; the zero axis then drops the sideways offset instead of dividing by almost
        // nothing.
        const engine::Vector3 across = engine::Vector3::Cross(aimDirection, engine::Vector3::up());
        const engine::Vector3 leftAxis = across.magnitude() > 1e-5f ? across.normalized() : engine::Vector3::zero();
        const engine::Vector3 wanted = fire->position() + leftAxis * leftCameraOffset -
                                       aimDirection * backCameraOffset + engine::Vector3::up() * upCameraOffset;
        // The blend is the share of the remaining gap closed this frame: at 0 the target stays
        // put, at 1 it sits on the wanted point. The camera therefore does not move out before the
        // lean-out is nearly done.
        follow->target = follow->target + (wanted - follow->target) * engine::Mathf::Clamp01(lerpValue3);
    }

    if (animator != nullptr) animator->SetFloat(PlayerAnim::kNewArrow, lerpValue);

    if (engine::Transform* guide = model->newAimDirection.get()) {
        const engine::Vector3 f = follow->transform().forward();
        const engine::Vector3 p = guide->position();
        // Aims at a point 1000 units along the camera's forward. Away from the right corner the
        // guide faces backwards, and the sign is undone where aimDirection is read from it below;
        // the two must change together.
        const engine::Vector3 look = right ? f * 1000.0f - p : p - f * 1000.0f;
        guide->SetRotation(engine::Quaternion::Slerp(engine::Quaternion::identity(),
                                                     engine::Quaternion::LookRotation(look), lerpValue2));
    }

    // Either input keeps the aim rising; the fall needs the button up and holding cleared.
    if (engine::Input::GetMouseButton(0) || holding) {
        if (lerpValue < 1.0f) lerpValue += 3.0f * dt;
        if (lerpValue > 0.9f && lerpValue2 < 1.0f) lerpValue2 += 5.0f * dt;
        if (lerpValue2 > 0.99f && lerpValue3 < 1.0f) lerpValue3 += 3.0f * dt;
        // Before this the guide is still turning from identity, so its forward is not yet the aim.
        if (lerpValue2 > 0.99f) {
            if (engine::Transform* guide = model->newAimDirection.get())
                aimDirection = right ? guide->forward() : -guide->forward();
            if (inDanger) {
                int alive = 0;
                for (const auto& ref : l->enemies)
                    if (const Enemy* e = ref.get(); e != nullptr && !e->isDead) ++alive;
                // The amount grows with time and with living enemies: three alive at dt 0.02 give
                // 0.02 * 0.08 * 6 = 0.0096, and none alive gives 0.
                if (DangerBar* danger = dangerBar()) danger->SetValue(dt * 0.08f * static_cast<float>(2 * alive));
            }
        }
        // The body moves out with the draw here but goes back with the lean-out below. After a
        // full aim it thus stays at the firing spot until lerpValue has fallen under 0.1.
        if (cover != nullptr && fire != nullptr) {
            const float t = engine::Mathf::Clamp01(lerpValue);
            transform().SetPosition(engine::Vector3::Lerp(cover->position(), fire->position(), t));
            transform().SetRotation(engine::Quaternion::Lerp(cover->rotation(), fire->rotation(), t));
        }
        // Keeps the fall below from undoing this frame's rise.
        return;
    }

    if (lerpValue > 0.0f) lerpValue -= 5.0f * dt;
    if (lerpValue < 0.1f && lerpValue2 > 0.0f) lerpValue2 -= 5.0f * dt;
    // Tests lerpValue3 alone, so a release before the trajectory has risen to 0.1 ends the aim on
    // its first released frame. The rest of the function still runs this once; from the next frame
    // the state check at the top stops it.
    if (lerpValue3 < 0.1f) {
        playerState = PlayerState::Cover;
        // The shot clip's disarming event counts only while aiming: after a
        // release right behind the arming it comes once the character is
        // back here, and the line and the marker would stay on in cover.
        if (engine::LineRenderer* line = lineRenderer.get()) line->SetEnabled(false);
        if (engine::ParticleSystem* marker = particleSystemHit()) marker->gameObject().SetActive(false);
        canRotateModel = false;
        // The draw is undone too: left at its last value, "NewArrow" keeps the
        // bow drawing on its own, its events unheard outside the aim, until
        // it holds a draw that never arms again (no release is ever possible
        // at this cover spot). A release still waiting for the hold is dropped.
        if (animator != nullptr) {
            animator->SetFloat(PlayerAnim::kNewArrow, 0.0f);
            animator->ResetTrigger(PlayerAnim::kFireArrow);
        }
        if (GameManager* gm = gameManager.get())
            if (AimButtonPanel* panel = gm->aimButtonPanel.get())
                if (AimTriggerButton* button = panel->aimTriggerButton.get()) button->gameObject().SetActive(true);
        firstAim = true;
        if (DangerBar* danger = dangerBar()) danger->SetValue(-1.0f);
    }
    if (lerpValue2 < 0.1f && lerpValue3 > 0.0f) lerpValue3 -= 2.0f * dt;
    if (cover != nullptr && fire != nullptr) {
        const float t = engine::Mathf::Clamp01(lerpValue2);
        transform().SetPosition(engine::Vector3::Lerp(cover->position(), fire->position(), t));
        transform().SetRotation(engine::Quaternion::Lerp(cover->rotation(), fire->rotation(), t));
    }
    if (animator != nullptr) animator->SetLayerWeight(PlayerAnim::kCoverLayer, 1.0f - lerpValue2);
    CameraLookAt2();
    // Closes a tenth of the gap at dt 0.02. The clamp stops a frame longer than 0.2 seconds from
    // overshooting. HandleCamera uses the same rate in cover, so the camera's return carries on
    // evenly after the state changes.
    const float step = engine::Mathf::Clamp01(5.0f * dt);
    if (engine::Transform* cam = l->cameraLocation.get())
        follow->target = follow->target + (cam->position() - follow->target) * step;
    follow->offset = follow->offset + (engine::Vector3::zero() - follow->offset) * step;
}

// canRotateModel limits this to the time between the arming and the shot event; outside it the
// bone is left alone.
void Player::HandleAimRotation() {
    if (playerState != PlayerState::Aim || !canRotateModel) return;
    if (PlayerModel* model = playerModel.get()) model->RotateAim();
}

// Undoes what AimButton, Aim and PlayerCanAim set up, then sends a living player onward.
void Player::CancelAim(Location* cleared) {
    // Only the clear of the location the player stands at ends its aiming.
    if (cleared != location.get()) return;
    // Also makes a repeated call harmless: handlers are removed and MoveOn is called once per
    // AimButton.
    if (!isListeningToClearLocation) return;
    isListeningToClearLocation = false;
    if (GameManager* gm = gameManager.get()) gm->LocationCleared.Remove(this, &Player::CancelAim);
    InputManager::ClickHold.Remove(this, &Player::MousePositionToRotation);
    if (shootSubscribed_) {
        shootSubscribed_ = false;
        InputManager::ClickedUp.Remove(this, &Player::Shoot);
    }
    // The same value TweekCameraFOV eases to with the button up, set at once because HandleCamera
    // runs that easing only in the Aim state.
    if (engine::Camera* main = engine::Camera::main()) main->SetFieldOfView(60.0f);
    if (engine::ParticleSystem* marker = particleSystemHit()) marker->gameObject().SetActive(false);
    if (GameManager* gm = gameManager.get())
        if (AimButtonPanel* panel = gm->aimButtonPanel.get()) panel->gameObject().SetActive(true);
    if (engine::Animator* animator = AnimatorOf(playerModel)) {
        animator->SetTrigger(PlayerAnim::kCancelAim);
        animator->SetTrigger(PlayerAnim::kDisarmBow);
    }
    SetBowTrigger(PlayerAnim::kBowReleased);
    if (engine::Animator* animator = AnimatorOf(playerModel)) animator->SetLayerWeight(PlayerAnim::kCoverLayer, 0.0f);
    // The arrow goes back before the reference is dropped, since nothing else here leads to it.
    if (Arrow* nocked = arrow.get()) nocked->Return(LevelCompletedData{});
    arrow = nullptr;
    if (engine::LineRenderer* line = lineRenderer.get()) line->SetEnabled(false);
    if (Rotation* r = rotation()) r->SetEnabled(false);
    if (engine::GameObject* controls = aimController()) controls->SetActive(false);
    canRotateModel = false;
    firstAim = true;
    // Zero marks the direction as unset, which AimInUpdate tests for.
    aimDirection = engine::Vector3::zero();
    // A dead player stays dead where it fell: it neither moves on nor wins.
    if (isDead) return;
    MoveOn();
}

}  // namespace Vellmark
