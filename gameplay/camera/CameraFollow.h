#pragma once
// The follow camera. Each physics step it eases toward target + offset, which
// the player writes after each frame's updates. The death camera takes over
// for the arrow that makes the level's last kill: the game slows to a tenth,
// the camera flies to just above and behind the arrow, and normal speed
// returns 0.1 s of game time after it arrives. From the death camera until the
// next level is asked for (LevelCompleted2) neither the follow nor the
// player's camera handling moves the camera.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Vellmark {

class GameManager;

class CameraFollow : public engine::MonoBehaviour {
public:
    static constexpr float kDeathCamTimeScale = 0.1f;

    CameraFollow();

    engine::Vector3 target;
    float smoothSpeed = 5.25f;
    engine::Vector3 offset;
    bool isDeathCamOn = false;
    engine::Ref<engine::Transform> deathCamTarget;
    engine::Ref<GameManager> _gameManager;

    void FollowCamera();
    // `arrow` is the arrow's transform, `t` the duration of its slowed last
    // segment; the flight to it takes a quarter of that.
    void OnDeathCam(engine::Transform* arrow, float t);
    void DeathCamOff();   // called by name 0.1 s after the camera arrives
    void DeathCamOff2();  // on LevelCompleted2
    void DeathCam() {}

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // The game runs slowed by this camera; a camera that goes before it
    // could restore the speed gives it back.
    bool slowedTime_ = false;
};

}  // namespace Vellmark
