#pragma once
// The player character's component, on the root object of the player template.
// One exists per load of the game scene; the level loading calls Init at the
// start of every level.
//
// Its life at one level: Init -> the walk (Move) -> the cover routine (Cover)
// -> aiming cycles (Aim and back to Cover) -> the location is cleared -> Idle
// and the moving-on routine -> the next walk, or after the last location the
// level record and LevelCompleted. Death at any point: Die, ragdoll, and 3 s
// later the game scene is loaded again (the same level, the stored index is
// unchanged). Death and the win exclude each other: once the last location is
// cleared the player takes no more hits, and a dead player never moves on.
//
// The members fall into four groups: the core (Player.cpp), aiming
// (PlayerAim.cpp), the camera handling and the location and stair triggers
// (PlayerCamera.cpp), and the trajectory and the shot (PlayerShot.cpp).
//
// Rules the members rely on:
// - Every wait is in game time, so it stretches while the death camera slows
//   the game.
// - DoActionCoroutine holds one of the walk, cover and aim routines at a time;
//   starting one there stops the one it held. The moving-on routine has a slot
//   of its own.
// - The aiming handlers on the static input events act only in Aim, so those
//   a destroyed player leaves behind do nothing (the events drop them anyway).
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"
#include "gameplay/common/BowType.h"
#include "gameplay/common/PlayerState.h"
#include "gameplay/common/WeaponType.h"

namespace engine {
class Animation;
class AudioClip;
class AudioSource;
class Collider;
class GameObject;
class LineRenderer;
class LookAtConstraint;
class Material;
struct RaycastHit;
class NavMeshAgent;
class ParticleSystem;
class Quaternion;
class Transform;
struct Mesh;
}  // namespace engine
namespace Grivel {
class Joystick;
}
class DangerBar;
class HealthBar;

namespace Vellmark {

class Arrow;
class ArrowFXPooler;
class Bow;
class Enemy;
class Surface;
class CameraFollow;
class GameManager;
class Location;
class PlayerModel;
class PlayerMovement;
class Rotation;

class Player : public engine::MonoBehaviour {
public:
    using AudioClips = std::vector<std::shared_ptr<engine::AudioClip>>;

    Player();

    // --- Runtime Variables ----------------------------------------------
    engine::Ref<GameManager> gameManager;
    // The location walked to or stood at: the level's first at Init, the
    // next one after each cleared location.
    engine::Ref<Location> location;
    engine::Ref<PlayerModel> playerModel;
    PlayerState playerState = PlayerState::Idle;
    int health = 100;
    int maxHealth = 100;
    // Set once by the lethal hit; the reload brings a new player.
    bool isDead = false;
    WeaponType weaponType = WeaponType::Bow;
    BowType bowType = BowType::Default;  // index into bows

    // --- Internal References --------------------------------------------
    engine::Ref<PlayerMovement> playerMovement;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::AudioSource> audioSource;  // hit and death sounds
    engine::Ref<engine::Collider> collider;        // disabled at death
    engine::Ref<engine::LineRenderer> lineRenderer;  // the trajectory

    // --- Project References ---------------------------------------------
    // Its vertices are the miss points of enemy shots (offsets from the
    // player's position, as stored).
    std::shared_ptr<const engine::Mesh> mesh;
    AudioClips hitAudioClips;
    AudioClips deathAudioClips;
    AudioClips arrowLaunchAudioClips;
    // Indexed by bowType.
    std::vector<engine::Ref<Bow>> bows;

    // --- Properties -------------------------------------------------------
    int numberOfUsedArrowsAndBullet = 0;  // arrows flown this level
    int numberOfHeadshots = 0;
    int numberOfHits = 0;  // body and head hits (a head hit raises both)
    // Set whenever an enemy fires at the player; cleared when a walk starts.
    bool inDanger = false;
    bool canRotateModel = false;
    engine::RoutineHandle waitForEndOfDeathCamCoroutine;
    bool inALocation = false;
    engine::Ref<Location> lastLocation;
    engine::RoutineHandle DoActionCoroutine;

    // Aiming and the trajectory.
    int maxDistance = 10;
    int sectionCount = 10;
    engine::LayerMask layerMaskToIgnore;
    float leftCameraOffset = 0.0f;
    float leftCameraOffsetMax = 0.6f;
    float leftCameraOffsetMin = 0.35f;
    float backCameraOffset = 0.0f;
    float backCameraOffsetMax = 1.6f;
    float backCameraOffsetMin = 1.1f;
    float upCameraOffset = 0.0f;
    float upCameraOffsetMax = 0.4f;
    float upCameraOffsetMin = 0.25f;
    float sensitivity = 60.0f;
    float lerpValue = 0.0f;   // the draw
    float lerpValue2 = 0.0f;  // the lean-out; fully aimed above 0.99
    float lerpValue3 = 0.0f;  // the trajectory blend; drawn above 0.2
    // From the nock until the shot: the blends rise as if the pointer were held.
    bool holding = false;
    AudioClips arrowLoadAudioClips;
    bool firstAim = true;
    bool isListeningToClearLocation = false;
    engine::Vector3 aimDirection;  // zero: not set yet
    std::vector<engine::Vector3> trajectory;
    std::vector<engine::Vector3> positionsForLineRenderer;
    float aimOffsetZ = 0.01f;
    bool stairs = false;  // inside a stair volume
    // The arrow on the string; null before the first nock and after a cancel.
    engine::Ref<Arrow> arrow;

    // --- Computed properties ----------------------------------------------
    Bow* activeBow() const;
    Bow* activeWeapon() const;  // the bow for Bow, none otherwise
    engine::Vector3 vertices() const;           // a random vertex of mesh
    std::shared_ptr<engine::AudioClip> hitAudioClip() const;
    std::shared_ptr<engine::AudioClip> deathAudioClip() const;
    std::shared_ptr<engine::AudioClip> arrowLoadAudioClip() const;
    std::shared_ptr<engine::AudioClip> arrowLaunchAudioClip() const;
    Rotation* rotation() const;  // the model's aimRotation
    bool isHiding() const { return lerpValue2 < 0.1f; }
    HealthBar* healthBar() const;
    engine::Animation* uiBloodAnimation() const;
    engine::ParticleSystem* particleSystemHit() const;
    engine::Transform* endLocation() const;
    CameraFollow* cameraFollow() const;
    Grivel::Joystick* joystick() const;
    engine::LookAtConstraint* lookAtConstraint() const;
    engine::GameObject* aimController() const;
    DangerBar* dangerBar() const;
    ArrowFXPooler* arrowFXPooler() const;

    // --- Core ---------------------------------------------------------------
    // The per-level reset and the start of the level's walk.
    void Init(GameManager* gameManager);
    void InvokeAction();      // called by name 0.1 s after Init
    void InvokeLoadingOff();  // called by name 1 s after Init
    engine::Routine GoToCover(engine::Ref<Location> location);
    engine::Routine Cover(engine::Ref<Location> location);
    // After a cleared location: the next walk, or the end of the level.
    engine::Routine WaitForEndOfDeathCamEnumerator();
    // Stops the routine held in `slot`, starts `routine` and keeps it there.
    void LaunchCoroutine(engine::RoutineHandle& slot, engine::Routine routine);
    void ActivateMovement(bool value);
    void ActivateWeapon(bool value);
    // Where an enemy's shot flies; marks the player as in danger.
    engine::Vector3 EnemyShootPoint();
    void Hit(int damage);
    void Die();
    void RelaunchTheGame();  // called by name 3 s after death
    void Action(Location* location);
    void TakeCover(Location* location);
    void ChangeWeapon();

    // --- Aiming -------------------------------------------------------------
    void AimButton();
    engine::Routine Aim();
    void PlayerNewArrow();
    void PlayerCanAim(bool value);
    void MousePositionToRotation();
    void AimInUpdate();
    void HandleAimRotation();
    void CancelAim(Location* location);

    // --- Camera -------------------------------------------------------------
    void HandleCamera();
    engine::Quaternion cameraRotation() const;
    void CameraLookAt(const engine::Quaternion& rotation);
    void CameraLookAt2();
    void TweekCameraFOV();

    // --- Trajectory and shot ------------------------------------------------
    void DrawLine();
    engine::Vector3 CenterPoint(engine::Vector3 point1, engine::Vector3 point2) const;
    void CreatePositions(engine::Vector3 position1, engine::Vector3 position2, engine::Vector3 position3);
    static engine::Vector3 GetPoint(float t, engine::Vector3 point1, engine::Vector3 point2, engine::Vector3 point3);
    void SetPositions(const std::vector<engine::Vector3>& positions);
    void Shoot();
    engine::Routine ArrowFly();
    // At the start of the arrow's last segment: raises the death camera when
    // the arrow will make the level's last kill.
    bool HitDetected(Surface* surface, const engine::RaycastHit& hitInfo, engine::Transform* transform1, float t);
    // When the arrow has arrived: counts, damages and tells the enemies.
    void HitDone(Surface* surface, const engine::RaycastHit& hitInfo, engine::Quaternion rotation,
                 engine::Vector3 direction);
    // True when the current location is the level's last and exactly one of
    // its enemies is alive.
    bool IsLastStandingEnemy() const;
    void TriggerSilentHit(Enemy* enemy);
    // The bow's damage (its Bow), or 0 without one.
    int BowDamage() const;
    // The hit marker's material; its "_FaceColor" shows white while the
    // trajectory ends on an enemy.
    std::shared_ptr<engine::Material> ParticleSystemHitMaterial;

    void Update() override;
    void LateUpdate() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool AtRightCorner() const;
    // The current location is the last of the level.
    bool AtLastLocation() const;
    // No enemy of `l` is alive (also when it lists none).
    static bool Cleared(const Location& l);
    // The current location is done: Idle, and the moving-on routine starts.
    void MoveOn();
    void SetBowTrigger(int hash) const;
    engine::AudioSource* bowAudioSource() const;
    // The hit marker shows no hit (transparent) until a drawing finds one.
    void HideHitOnMarker();

    // Shoot is on ClickedUp; at most one subscription per draw.
    bool shootSubscribed_ = false;
    // The last location is cleared: the level is won, hits no longer count.
    bool levelWon_ = false;
};

}  // namespace Vellmark
