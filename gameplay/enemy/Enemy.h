#pragma once
// One enemy of a level, listed in the enemies of its Location.
//
// Body (EnemyBody.cpp): on its first frame it dresses in a body of its type
// (EnemyModel, reused from the game manager's released bodies or made from the
// configuration), a pooled gun or rifle in the body's right hand, an optional
// pooled helmet and a pooled health bar. Arrows damage it (Hit: the headshot
// multiplier for a head); the killing hit ragdolls the body, and the last death
// of a location clears it. At LevelCompleted2 it gives weapon, helmet and body
// back (Disable).
//
// Behaviour (EnemyBehaviour.cpp): asleep until its location is activated,
// then its configured behaviour (stand, patrol, sit, attack). A silent kill
// of another enemy sends it to investigate where that enemy stood; an alarm
// (AlertEnemies) sends it to the nearest free hiding spot of its location, or
// into an attack when it carries a rifle or no spot is left. It reacts to each
// event at most once; an attacker stays attacking and a hidden enemy stays in
// cover until it dies.
//
// HUD (EnemyHud.cpp): the warning marker that points at it once it was seen,
// and the health bar's return.
#include <memory>
#include <vector>

#include "engine/animation/AnimatorHash.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"
#include "gameplay/common/EnemyBehaviourType.h"
#include "gameplay/common/EnemyType.h"
#include "gameplay/common/WeaponType.h"

namespace engine {
class AudioClip;
class AudioSource;
class Collider;
class NavMeshAgent;
class Renderer;
class Transform;
}  // namespace engine

class EnemyText;

namespace Vellmark {

class EnemyHealthBar;
class EnemyModel;
class Gun;
class Helmet;
class Location;
class Rifle;
class WarningRect;
class Weapon;

class Enemy : public engine::MonoBehaviour {
public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

    // A behaviour to start: what to investigate, where to hide.
    struct Behaviour {
        EnemyBehaviourType behaviourType = EnemyBehaviourType::Idle;
        float time = 0.0f;  // never read
        engine::Ref<engine::Transform> destination;
        engine::Ref<engine::Transform> hideLocation;
    };

    static constexpr float kMinHitPitch = 0.8f;
    static constexpr float kMaxHitPitch = 1.2f;
    static constexpr float kInvestigateStoppingDistance = 2.0f;
    static constexpr float kPatrolSpeedDivisor = 3.0f;
    static constexpr float kTurnShare = 0.02f;  // of the way toward the path, per frame

    engine::Ref<EnemyModel> enemyModel;
    EnemyType enemyType = EnemyType::Suit;
    WeaponType weaponType = WeaponType::Gun;
    int damage = 10;        // 10 to 50, copied into the weapon
    int headIndex = 0;      // 0 to 3, BadGuy bodies
    int bodyIndex = 0;      // 0 to 3, BadGuy bodies
    int walkDistance = 0;   // 0 to 15, patrol leg
    float walkWaitTime = 0; // 0 to 15 s, pause at each end of the patrol
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Vector2 Velocity;            // nothing reads it
    engine::Vector2 SmoothDeltaPosition; // nothing reads it
    int health = 100;
    int maxHealth = 100;
    bool isDead = false;
    engine::Ref<engine::AudioSource> audioSource;
    Clips hitSounds;
    Clips deathSounds;
    Clips headshotSounds;

    // --- HUD --------------------------------------------------------------
    static constexpr float kSightDistance = 30.0f;
    static constexpr float kScreenMargin = 20.0f;

    engine::Ref<WarningRect> _warningRect;  // taken from the pool when first needed
    bool _isVisible = false;                // latched once the enemy has been seen
    // The body part whose visibility to a camera counts; set on activation.
    engine::Ref<engine::Renderer> renderer;

    // --- behaviour state --------------------------------------------------
    EnemyBehaviourType behaviourType = EnemyBehaviourType::Idle;
    engine::Ref<EnemyText> enemyText;
    bool isInvestigating = false;
    engine::RoutineHandle investigateCoroutine;
    bool isHiding = false;
    engine::Ref<engine::Transform> _hideLocation;
    engine::RoutineHandle hideCoroutine;
    bool isAttacking = false;
    bool isKneeling = false;
    engine::Vector3 PatrolPoint1;
    engine::Vector3 PatrolPoint2;
    engine::RoutineHandle patrolCoroutine;
    bool isPatrolling = false;
    bool _isActivated = false;
    bool isListeningToLocationActivation = false;
    engine::Ref<Location> location;  // set by the location that lists it
    bool isListeningToSilentHit = false;
    bool silentHitDone = false;  // not used
    bool alerted = false;
    bool isListeningToAlertEnemies = false;

    // --- parts --------------------------------------------------------------
    engine::Ref<Gun> _gun;
    engine::Ref<Rifle> _rifle;
    engine::Ref<Helmet> helmet;
    bool helmeted = false;
    engine::Ref<EnemyHealthBar> healthBar;
    engine::RoutineHandle runCodeForSecondsCoroutine;

    Enemy();

    // --- body -------------------------------------------------------------
    void Start() override;
    void Hit(engine::Collider* other, int damage, bool isHeadshot, engine::Vector3 direction);
    void Die();
    void CheckClearLocation();
    // LevelCompleted2: weapon, helmet and body go back.
    void Disable();
    void Shoot();
    // The rifle for Rifle, the gun for Gun, none otherwise.
    Weapon* weapon();
    Gun* gun();
    Rifle* rifle();
    // 0 for Gun, 1 for Rifle; an error naming the value otherwise (and -1).
    int weaponIndex() const;
    void SetEnemyModel();
    EnemyModel* GetEnemyModel();
    EnemyModel* CheckIfEnemyModelIsAvailableInObjectPool();
    EnemyModel* GetEnemyModelFromObjectPool(EnemyModel* model);
    EnemyModel* InstantiateEnemyModel();
    void SetWeapon();
    void SetHelmet();
    void SetHealthBar();
    void ReturnWeapon();
    void ReturnHelmet();
    void DisableEnemyModel();
    // The head of the body it wears (null before it has one).
    engine::Transform* head() const;
    // The layers its sight ray and its weapon's shots do not test.
    engine::LayerMask layerMaskToIgnore() const;

    // --- behaviour ----------------------------------------------------------
    void ListenToLocationActivation();
    void LocationActivated(Location* activated);
    void UnlistenToLocationActivation();
    void EnemyActivated();
    void ListenToSilenHit();
    void UnlistenToSilentHit();
    void ListenToAlertEnemies();
    void UnlistenToAlertEnemies();
    void UnlistenToAllEvents();
    void OnSilentHit(Enemy* enemy);
    void OnAlertEnemies();
    void DoBehaviour(Behaviour behaviour);
    void UnDoBehaviour();
    void DoPatrol();
    void UnDoPatrol();
    void DoAttack();
    void DoHide(engine::Transform* hideLocation);
    void DoInvestigate(engine::Transform* destination);
    void UndoInvestigate();
    void DoSittingTalking();
    void DoSittingTalking2();
    void DoSittingIdle();
    void DoIdle() {}
    void DeactivateEnemyText();
    // The reserved hiding spot, searched (and reserved) while there is none.
    engine::Transform* hideLocation();
    engine::Transform* GetHideLocation(Location* location);
    bool canHide() const { return weaponType != WeaponType::Rifle; }
    void GoTo(engine::Vector3 destination);
    void Stop();
    engine::Routine PatrolEnumerator();
    engine::Routine DoInvestigateEnumerator(engine::Ref<engine::Transform> destination);
    engine::Routine DoHideEnumerator(engine::Ref<engine::Transform> hideLocation);
    engine::Routine DoMoveToPoint(engine::Vector3 destination);
    engine::Routine DoMoveToTransform(engine::Ref<engine::Transform> destination);
    engine::Routine LerpingToDestinationAndRotation(engine::Vector3 destination, engine::Quaternion rotation);
    engine::Routine LookAtPlayerFor(float seconds);
    void DoTransitionToInitialPositionAndRotation(engine::Vector3 initialPosition, engine::Quaternion initialRotation);
    void LaunchCoroutine(engine::RoutineHandle& handle, engine::Routine routine);
    void SyncAgentAndRootMotion();
    void Update() override;

    // --- HUD ------------------------------------------------------------------
    // The marker, taken from the game manager's pool on first use.
    WarningRect* warningRect();
    // Where the head is (the origin when there is no head yet).
    engine::Vector3 _initialPosition() const;
    // Latched: once true, true for good.
    bool IsVisible();
    void ActivateWarningRect();
    // Each frame after the movement step: the marker clamped to the screen and
    // turned toward the enemy.
    void SetWarningLocation();
    void ReturnHealthBar();

private:
    bool AgentArrived() const;
    void SetAnimatorTrigger(int hash);
    void SetAnimatorBool(int hash, bool value);
    void FacePlayer();
    float savedStoppingDistance_ = 0.0f;
    // The pose a hidden enemy is held in (the hold's tweens read it again each second).
    engine::Vector3 holdPosition_;
    engine::Quaternion holdRotation_;
};

}  // namespace Vellmark
