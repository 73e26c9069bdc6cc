/*
 * Eases the camera after its target until a death camera event stops the follow and slows time.
 * The two effects end separately: DeathCamOff restores only the speed, DeathCamOff2 only the
 * follow. Both events come from the game manager found in Start.
 */
#include "gameplay/camera/CameraFollow.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/time/TransformTweens.h"
#include "gameplay/hub/GameManager.h"

namespace Vellmark {

// Invoke finds the method by this name, so the two strings must match.
CameraFollow::CameraFollow() { RegisterMethod("DeathCamOff", &CameraFollow::DeathCamOff); }

void CameraFollow::Start() {
    _gameManager = GameManager::instance();
    if (GameManager* gm = _gameManager.get()) {
        gm->DeathCamera.Add(this, &CameraFollow::OnDeathCam);
        gm->LevelCompleted2.Add(this, &CameraFollow::DeathCamOff2);
    }
}

void CameraFollow::FixedUpdate() { FollowCamera(); }

void CameraFollow::FollowCamera() {
    if (isDeathCamOn) return;
    // At 0.02 s a step covers 10.5 % of the gap; the clamp stops a long step from overshooting.
    const float k = engine::Mathf::Clamp01(engine::Time::deltaTime() * smoothSpeed);
    const engine::Vector3 p = transform().position();
    transform().SetPosition(p + (target + offset - p) * k);
}

void CameraFollow::OnDeathCam(engine::Transform* arrow, float t) {
    isDeathCamOn = true;
    deathCamTarget = arrow;
    engine::Time::SetTimeScale(kDeathCamTimeScale);
    slowedTime_ = true;
    if (arrow == nullptr) {
        // Nothing to fly to: the slow motion still ends as after an arrival.
        Invoke("DeathCamOff", 0.1f);
        return;
    }
    const engine::Vector3 goal = arrow->position() + engine::Vector3::up() * 0.5f - arrow->forward();
    engine::DOMove(transform(), goal, t * 0.25f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self = engine::Ref<CameraFollow>(this)] {
            if (CameraFollow* c = self.get()) c->Invoke("DeathCamOff", 0.1f);
        });
}

void CameraFollow::DeathCamOff() {
    engine::Time::SetTimeScale(1.0f);
    slowedTime_ = false;
}

void CameraFollow::DeathCamOff2() { isDeathCamOn = false; }

void CameraFollow::OnDestroy() {
    // Leaves the time scale alone unless this camera slowed it.
    if (slowedTime_) engine::Time::SetTimeScale(1.0f);
}

}  // namespace Vellmark
