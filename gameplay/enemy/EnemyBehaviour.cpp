// Enemy: the behaviour side. Activation, the configured behaviours, the
// reactions to SilentHit and AlertEnemies, and the movement routines.
#include <stdexcept>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Time.h"
#include "engine/time/TransformTweens.h"
#include "gameplay/enemy/BecameVisible.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/enemy/EnemyModel.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/hud/EnemyText.h"
#include "gameplay/levels/EnemyHideLocation.h"
#include "gameplay/levels/Location.h"
#include "gameplay/player/Player.h"

namespace Vellmark {
namespace {

// Hashed at compile time; the spelling has to match the animator's parameters.
constexpr int kLocomotion = engine::AnimatorNameHash("Locomotion");
constexpr int kIsMoving = engine::AnimatorNameHash("isMoving");
constexpr int kIsKneeling = engine::AnimatorNameHash("isKneeling");
constexpr int kAttack = engine::AnimatorNameHash("Attack");
constexpr int kInvestigate = engine::AnimatorNameHash("Investigate");
constexpr int kHide = engine::AnimatorNameHash("Hide");
constexpr int kSittingTalking = engine::AnimatorNameHash("SittingTalking");
constexpr int kSittingTalking2 = engine::AnimatorNameHash("SittingTalking2");
constexpr int kSittingIdle = engine::AnimatorNameHash("SittingIdle");
constexpr int kLeftCorner = engine::AnimatorNameHash("LeftCorner");
constexpr int kRightCorner = engine::AnimatorNameHash("RightCorner");

// The two values SyncAgentAndRootMotion feeds to Locomotion: the low one while patrolling, the
// full one otherwise.
constexpr float kPatrolLocomotion = 0.2f;
constexpr float kLocomotionDefault = 1.0f;
constexpr float kTextPause = 0.3f;
constexpr float kHidePause = 1.0f;
// Seconds between two updates of the destination while DoMoveToTransform follows its target.
constexpr float kFollowStep = 0.1f;
constexpr float kPoseHoldSeconds = 1.0f;
constexpr float kAttackLookSeconds = 1.5f;

}  // namespace

// --- animator and agent helpers --------------------------------------------------

void Enemy::SetAnimatorTrigger(int hash) {
    if (EnemyModel* m = enemyModel.get()) m->SetAnimatorValue(hash);
}

void Enemy::SetAnimatorBool(int hash, bool value) {
    if (EnemyModel* m = enemyModel.get()) m->SetAnimatorValue(hash, value);
}

// A missing or disabled agent counts as arrived, so a routine waiting on a walk goes on instead of
// hanging when the agent is switched off under it.
bool Enemy::AgentArrived() const {
    const engine::NavMeshAgent* a = agent.get();
    return a == nullptr || !a->enabled() || a->remainingDistance() <= a->stoppingDistance();
}

void Enemy::FacePlayer() {
    if (isDead) return;
    const GameManager* gm = GameManager::instance();
    const Player* player = gm != nullptr ? gm->player.get() : nullptr;
    if (player != nullptr) transform().LookAt(player->transform().position());
}

// --- activation -------------------------------------------------------------------

void Enemy::ListenToLocationActivation() {
    if (isListeningToLocationActivation) return;
    GameManager* gm = GameManager::instance();
    if (gm == nullptr) return;
    // Set once a game manager is found, so a call made without one can be repeated later. The flag
    // also keeps this enemy from being added to the event twice.
    isListeningToLocationActivation = true;
    gm->LocationActivated.Add(this, &Enemy::LocationActivated);
}

void Enemy::LocationActivated(Location* activated) {
    // The event names the location that woke up, and enemies of other locations ignore it and keep
    // listening.
    if (activated == nullptr || activated != location.get()) return;
    UnlistenToLocationActivation();
    EnemyActivated();
}

void Enemy::UnlistenToLocationActivation() {
    if (!isListeningToLocationActivation) return;
    isListeningToLocationActivation = false;
    if (GameManager* gm = GameManager::instance()) gm->LocationActivated.Remove(this, &Enemy::LocationActivated);
}

void Enemy::EnemyActivated() {
    if (_isActivated) return;
    _isActivated = true;
    if (EnemyModel* m = enemyModel.get()) {
        if (BecameVisible* marker = m->GetComponentInChildren<BecameVisible>(true))
            renderer = marker->GetComponent<engine::Renderer>();
    }
    // Both listeners are in place before the configured behaviour starts, because an Attack raises
    // the alarm at once.
    ListenToSilenHit();
    ListenToAlertEnemies();
    Behaviour configured;
    configured.behaviourType = behaviourType;
    DoBehaviour(configured);
}

// --- listening ----------------------------------------------------------------------

void Enemy::ListenToSilenHit() {
    GameManager* gm = GameManager::instance();
    if (isListeningToSilentHit || gm == nullptr) return;
    isListeningToSilentHit = true;
    gm->SilentHit.Add(this, &Enemy::OnSilentHit);
}

void Enemy::UnlistenToSilentHit() {
    if (!isListeningToSilentHit) return;
    isListeningToSilentHit = false;
    if (GameManager* gm = GameManager::instance()) gm->SilentHit.Remove(this, &Enemy::OnSilentHit);
}

void Enemy::ListenToAlertEnemies() {
    GameManager* gm = GameManager::instance();
    if (isListeningToAlertEnemies || gm == nullptr) return;
    isListeningToAlertEnemies = true;
    gm->AlertEnemies.Add(this, &Enemy::OnAlertEnemies);
}

void Enemy::UnlistenToAlertEnemies() {
    if (!isListeningToAlertEnemies) return;
    isListeningToAlertEnemies = false;
    if (GameManager* gm = GameManager::instance()) gm->AlertEnemies.Remove(this, &Enemy::OnAlertEnemies);
}

void Enemy::UnlistenToAllEvents() {
    UnlistenToSilentHit();
    UnlistenToLocationActivation();
    UnlistenToAlertEnemies();
}

// --- reactions ------------------------------------------------------------------------

void Enemy::OnSilentHit(Enemy* enemy) {
    if (isDead) return;
    // One silent kill is all it reacts to; later ones no longer reach it.
    UnlistenToSilentHit();
    // Struck itself, it heads for cover instead of investigating. With a rifle or no free spot
    // hideLocation() is null, and the hide routine turns that into an attack.
    if (enemy == this) {
        DoHide(hideLocation());
        return;
    }
    // A running patrol would keep giving the same agent its own destinations during the
    // investigation.
    if (isPatrolling) UnDoPatrol();
    DoInvestigate(enemy != nullptr ? &enemy->transform() : nullptr);
}

void Enemy::OnAlertEnemies() {
    if (alerted) return;
    alerted = true;
    // Once alarmed, it is no longer drawn away by a silent kill.
    UnlistenToSilentHit();
    UnlistenToAlertEnemies();
    Behaviour hide;
    hide.behaviourType = EnemyBehaviourType::Hide;
    // May be null (a rifle carrier, or no spot left); DoHideEnumerator then attacks.
    hide.hideLocation = hideLocation();
    DoBehaviour(hide);
}

// --- behaviours ------------------------------------------------------------------------

void Enemy::DoBehaviour(Behaviour behaviour) {
    if (isDead) return;
    // Ends the text, a patrol and an investigation. Hiding and attacking are not undone here:
    // their flags stay set, and DoHide refuses while either is.
    UnDoBehaviour();
    switch (behaviour.behaviourType) {
        case EnemyBehaviourType::Idle: return;
        case EnemyBehaviourType::Patrol: DoPatrol(); return;
        case EnemyBehaviourType::Attack: DoAttack(); return;
        case EnemyBehaviourType::Hide: DoHide(behaviour.hideLocation.get()); return;
        case EnemyBehaviourType::Investigate:
            // A configured investigation has nothing to go to.
            if (!behaviour.destination) {
                engine::Debug::LogError("Enemy '" + gameObject().name() +
                                        "': Investigate needs something to investigate; it stays idle");
                return;
            }
            DoInvestigate(behaviour.destination.get());
            return;
        case EnemyBehaviourType::SittingTalking: DoSittingTalking(); return;
        case EnemyBehaviourType::SittingTalking2: DoSittingTalking2(); return;
        case EnemyBehaviourType::SittingIdle: DoSittingIdle(); return;
    }
    // Each listed case returns, so this is reached by a number outside them, after the former
    // behaviour has already been ended.
    throw std::out_of_range("behaviour: " + std::to_string(static_cast<int>(behaviour.behaviourType)));
}

// Each step checks its own state first, so this can be called when nothing is running.
void Enemy::UnDoBehaviour() {
    DeactivateEnemyText();
    UnDoPatrol();
    UndoInvestigate();
}

void Enemy::DeactivateEnemyText() {
    if (EnemyText* text = enemyText.get(); text != nullptr && text->gameObject().activeSelf())
        text->gameObject().SetActive(false);
}

void Enemy::DoSittingTalking() { SetAnimatorTrigger(kSittingTalking); }
void Enemy::DoSittingTalking2() { SetAnimatorTrigger(kSittingTalking2); }
void Enemy::DoSittingIdle() { SetAnimatorTrigger(kSittingIdle); }

// Patrol ----------------------------------------------------------------------------------

void Enemy::DoPatrol() {
    PatrolPoint1 = transform().position();
    // Standing at (2, 0, 0) and facing +z with a walkDistance of 5, it walks between (2, 0, 0) and
    // (2, 0, 5). A distance of 0 makes both ends the same point.
    PatrolPoint2 = PatrolPoint1 + transform().forward() * static_cast<float>(walkDistance);
    // A speed of 3 becomes 1 here, and UnDoPatrol multiplies it back. The two have to stay paired,
    // or the agent's speed drifts.
    if (engine::NavMeshAgent* a = agent.get()) a->SetSpeed(a->speed() / kPatrolSpeedDivisor);
    LaunchCoroutine(patrolCoroutine, PatrolEnumerator());
    engine::Debug::Log("Patrol");
}

engine::Routine Enemy::PatrolEnumerator() {
    if (isPatrolling) co_return;
    isPatrolling = true;
    // The loop has no exit of its own; UnDoPatrol ends it by stopping the routine. The first leg
    // leads to where the enemy already stood, so a patrol opens with a pause of walkWaitTime.
    for (;;) {
        co_await DoMoveToPoint(PatrolPoint1);
        co_await engine::WaitForSeconds(walkWaitTime);
        co_await DoMoveToPoint(PatrolPoint2);
        co_await engine::WaitForSeconds(walkWaitTime);
    }
}

void Enemy::UnDoPatrol() {
    // UnDoBehaviour calls this for enemies that do not patrol too; without the test each such call
    // would triple the agent's speed, 3 becoming 9.
    if (!isPatrolling) return;
    isPatrolling = false;
    if (engine::NavMeshAgent* a = agent.get()) a->SetSpeed(a->speed() * kPatrolSpeedDivisor);
    StopCoroutine(patrolCoroutine);
    patrolCoroutine = {};
    // Replaces the patrol point the agent was still heading for with its own position.
    Stop();
}

// Investigation ----------------------------------------------------------------------------

void Enemy::DoInvestigate(engine::Transform* destination) {
    // A second target is ignored while an investigation is under way.
    if (isInvestigating) return;
    isInvestigating = true;
    LaunchCoroutine(investigateCoroutine, DoInvestigateEnumerator(destination));
}

// The target is held as a Ref because it may be destroyed during the waits; DoMoveToTransform
// tests it before each use.
engine::Routine Enemy::DoInvestigateEnumerator(engine::Ref<engine::Transform> destination) {
    if (EnemyText* text = enemyText.get()) text->SetText("?");
    co_await engine::WaitForSeconds(kTextPause);
    if (engine::NavMeshAgent* a = agent.get()) {
        // The wider distance makes it halt 2 units short of the spot instead of on top of it. The
        // old value is put back after the walk, since hiding needs the usual precision.
        savedStoppingDistance_ = a->stoppingDistance();
        a->SetStoppingDistance(kInvestigateStoppingDistance);
    }
    co_await DoMoveToTransform(destination);
    co_await engine::WaitForSeconds(kTextPause);
    Stop();
    if (engine::NavMeshAgent* a = agent.get()) {
        a->SetStoppingDistance(savedStoppingDistance_);
        // Has to follow Stop(), which switches the agent on again through GoTo.
        a->SetEnabled(false);
    }
    SetAnimatorTrigger(kInvestigate);
    co_await engine::WaitForSeconds(engine::Random::Range(2.0f, 3.5f));
    // Cleared before DoBehaviour below. That call reaches UndoInvestigate, which would otherwise
    // stop the very routine that is making the call.
    isInvestigating = false;
    DeactivateEnemyText();
    Behaviour hide;
    hide.behaviourType = EnemyBehaviourType::Hide;
    hide.destination = destination;
    hide.hideLocation = hideLocation();
    DoBehaviour(hide);
}

void Enemy::UndoInvestigate() {
    if (!isInvestigating) return;
    isInvestigating = false;
    StopCoroutine(investigateCoroutine);
    investigateCoroutine = {};
    Stop();
}

// Hiding ------------------------------------------------------------------------------------

void Enemy::DoHide(engine::Transform* spot) {
    // An attacker does not go back into cover, and a second call does not restart a walk to cover.
    // isHiding stays set after arrival; it is cleared here only when hiding turns into an attack.
    if (isAttacking || isHiding) return;
    isHiding = true;
    LaunchCoroutine(hideCoroutine, DoHideEnumerator(spot));
}

engine::Routine Enemy::DoHideEnumerator(engine::Ref<engine::Transform> spot) {
    if (weaponType == WeaponType::Rifle || !spot) {
        isHiding = false;
        // DoAttack does not end a patrol or an investigation itself, so that happens first.
        UnDoBehaviour();
        DoAttack();
        co_return;
    }
    engine::Debug::Log("Hide");
    if (EnemyText* text = enemyText.get()) text->SetText("!");
    if (engine::NavMeshAgent* a = agent.get(); a != nullptr && !isDead) a->SetEnabled(true);
    co_await engine::WaitForSeconds(kHidePause);
    // Looked up after the pause, as the spot may have gone meanwhile. The enemy's own position and
    // rotation then stand in, and it takes cover where it is.
    const engine::Transform* target = spot.get();
    const engine::Vector3 at = target != nullptr ? target->position() : transform().position();
    const engine::Quaternion facing = target != nullptr ? target->rotation() : transform().rotation();
    co_await DoMoveToPoint(at);
    DeactivateEnemyText();
    // Switched off before the slide below, or agent and routine would both move the transform.
    if (engine::NavMeshAgent* a = agent.get()) a->SetEnabled(false);
    // The agent halts within its stopping distance; this second of sliding brings the enemy
    // exactly onto the spot and turns it the way the spot faces.
    co_await LerpingToDestinationAndRotation(at, facing);
    SetAnimatorTrigger(kHide);
    const EnemyHideLocation* corner = target != nullptr ? target->GetComponent<EnemyHideLocation>() : nullptr;
    // Any type other than RightCorner uses the left pose. A spot without an EnemyHideLocation sets
    // neither.
    if (corner != nullptr) SetAnimatorBool(corner->locationType == LocationType::RightCorner ? kRightCorner : kLeftCorner, true);
    DoTransitionToInitialPositionAndRotation(transform().position(), transform().rotation());
}

engine::Transform* Enemy::hideLocation() {
    // Searching takes a spot out of the location's list, so the result is kept: asking again
    // returns the same spot instead of using up another. A failed search is repeated on the next
    // call.
    if (!_hideLocation) _hideLocation = GetHideLocation(location.get());
    return _hideLocation.get();
}

// Picks the nearest spot by straight-line distance, not by walking distance, and reserves it for
// this enemy. Null means there is no cover to go to.
engine::Transform* Enemy::GetHideLocation(Location* l) {
    if (weaponType == WeaponType::Rifle || l == nullptr) return nullptr;
    const engine::Vector3 here = transform().position();
    engine::Transform* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& ref : l->enemyHideLocations) {
        engine::Transform* spot = ref.get();
        if (spot == nullptr) continue;
        const float d = engine::Vector3::Distance(spot->position(), here);
        // Strictly greater, so the earlier spot wins a tie: distances 7, 4 and 4 choose the
        // second. bestDistance means nothing until best is set, hence the null test first.
        if (best == nullptr || bestDistance > d) {
            best = spot;
            bestDistance = d;
        }
    }
    if (best == nullptr) return nullptr;
    auto& spots = l->enemyHideLocations;
    for (auto it = spots.begin(); it != spots.end(); ++it)
        if (it->get() == best) {
            // Removing the spot is the reservation: the next enemy that searches no longer finds
            // it. Leaving the loop at once matters, because the erase invalidates the iterator.
            spots.erase(it);
            break;
        }
    return best;
}

// Attack ------------------------------------------------------------------------------------

void Enemy::DoAttack() {
    if (isAttacking) return;
    // Set before the alarm is raised. If the alarm comes back to this enemy, DoHide sees the flag
    // and leaves it attacking.
    isAttacking = true;
    engine::Debug::Log("Attack");
    GameManager* gm = GameManager::instance();
    if (gm != nullptr) gm->AlertEnemies.Raise();
    if (engine::NavMeshAgent* a = agent.get(); a != nullptr && !isDead) a->SetEnabled(true);
    // Set ahead of the trigger, so the animator already knows the stance when Attack fires.
    SetAnimatorBool(kIsKneeling, isKneeling);
    SetAnimatorTrigger(kAttack);
    const Player* player = gm != nullptr ? gm->player.get() : nullptr;
    const engine::Vector3 target = player != nullptr ? player->transform().position() : transform().position();
    // The enemy may be destroyed before the turn ends, so the callback holds a Ref and tests it
    // instead of capturing this.
    engine::Ref<Enemy> self(this);
    engine::DOLookAt(transform(), target, engine::Random::Range(0.3f, 0.7f)).OnComplete([self] {
        Enemy* e = self.get();
        if (e == nullptr) return;
        if (engine::NavMeshAgent* a = e->agent.get()) a->SetEnabled(false);
        // The turn aimed at the position the player had when it began; this routine then follows
        // the player's current position, frame by frame, for 1.5 seconds.
        e->LaunchCoroutine(e->runCodeForSecondsCoroutine, e->LookAtPlayerFor(kAttackLookSeconds));
    });
}

// Turns at least once for any positive time, since the test comes before the time is added.
// FacePlayer does nothing for a dead enemy, but the routine still runs out its time.
engine::Routine Enemy::LookAtPlayerFor(float seconds) {
    float elapsed = 0.0f;
    while (elapsed < seconds) {
        elapsed += engine::Time::deltaTime();
        FacePlayer();
        co_await engine::WaitForEndOfFrame();
    }
}

// --- movement ---------------------------------------------------------------------------

void Enemy::GoTo(engine::Vector3 destination) {
    // A dead enemy's agent must not be switched on again, as it would move the fallen body.
    if (isDead) return;
    if (engine::NavMeshAgent* a = agent.get()) {
        a->SetEnabled(true);
        a->SetDestination(destination);
    }
}

// Halts by making the current position the destination. As a side effect the agent ends up enabled
// unless the enemy is dead.
void Enemy::Stop() { GoTo(transform().position()); }

engine::Routine Enemy::DoMoveToPoint(engine::Vector3 destination) {
    if (isDead) co_return;
    if (engine::NavMeshAgent* a = agent.get()) {
        a->SetEnabled(true);
        a->SetDestination(destination);
    }
    // Gives the agent a frame to take up the destination before the remaining distance is asked
    // for; a figure from the previous path could end the wait too early.
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitUntil([this] { return AgentArrived(); });
}

engine::Routine Enemy::DoMoveToTransform(engine::Ref<engine::Transform> destination) {
    if (isDead) co_return;
    if (engine::NavMeshAgent* a = agent.get()) a->SetEnabled(true);
    co_await engine::WaitForEndOfFrame();
    // The destination is renewed every 0.1 seconds, so a moving target is followed. Should the
    // target vanish, the last destination stays and the walk ends there. Testing at the bottom
    // makes sure one is set before arrival is checked.
    do {
        engine::NavMeshAgent* a = agent.get();
        const engine::Transform* target = destination.get();
        if (a != nullptr && a->enabled() && target != nullptr) a->SetDestination(target->position());
        co_await engine::WaitForSeconds(kFollowStep);
    } while (!AgentArrived());
}

engine::Routine Enemy::LerpingToDestinationAndRotation(engine::Vector3 destination, engine::Quaternion rotation) {
    const engine::Vector3 start = transform().position();
    float t = 0.0f;
    while (!isDead) {
        t += engine::Time::deltaTime();
        // Clamped so a long last frame does not overshoot. Moving from x = 0 to 4 in frames of 0.4
        // s gives 1.6, 3.2 and then, with t at 1.2 and k at 1, exactly 4.
        const float k = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        transform().SetPosition(start + (destination - start) * k);
        // Blends from the current rotation, not the starting one, so the turn closes faster than
        // the even movement above.
        transform().SetRotation(engine::Quaternion::Lerp(transform().rotation(), rotation, t));
        co_await engine::WaitForEndOfFrame();
        if (t >= 1.0f) break;
    }
}

// Holds the pose by tweening to it for one second and starting over when the rotation tween
// completes. The chain ends when the enemy is dead or destroyed. Only the rotation carries the
// callback; one on the move as well would double the tweens each round.
void Enemy::DoTransitionToInitialPositionAndRotation(engine::Vector3 initialPosition,
                                                     engine::Quaternion initialRotation) {
    if (isDead) return;
    engine::DOMove(transform(), initialPosition, kPoseHoldSeconds);
    engine::Ref<Enemy> self(this);
    holdPosition_ = initialPosition;
    holdRotation_ = initialRotation;
    engine::DORotateQuaternion(transform(), initialRotation, kPoseHoldSeconds).OnComplete([self] {
        if (Enemy* e = self.get()) e->DoTransitionToInitialPositionAndRotation(e->holdPosition_, e->holdRotation_);
    });
}

// Stops what the handle still runs before replacing it, so one handle does not leave two routines
// steering the enemy.
void Enemy::LaunchCoroutine(engine::RoutineHandle& handle, engine::Routine routine) {
    if (handle.running()) StopCoroutine(handle);
    handle = StartCoroutine(std::move(routine));
}

void Enemy::SyncAgentAndRootMotion() {
    engine::NavMeshAgent* a = agent.get();
    if (a == nullptr || !a->enabled()) return;
    const float r = a->remainingDistance();
    const float s = a->stoppingDistance();
    if (r > s) {
        const engine::Vector3 d = a->desiredVelocity().normalized();
        const engine::Vector3 f = transform().forward();
        // Facing (0, 0, 1) with the path toward (1, 0, 0), one frame gives (0.02, 0, 0.98), a turn
        // of about 1.2 degrees. With no desired velocity the result is a shortened forward, which
        // keeps the facing.
        const engine::Vector3 look = f + (d - f) * kTurnShare;
        // A zero vector has no direction to look along.
        if (look.sqrMagnitude() > 0.0f) transform().SetRotation(engine::Quaternion::LookRotation(look));
    }
    if (EnemyModel* m = enemyModel.get()) {
        m->SetAnimatorValue(kLocomotion, isPatrolling ? kPatrolLocomotion : kLocomotionDefault);
        // The exact opposite of the distance test in AgentArrived, so the walking animation ends
        // on the same condition as the walk.
        m->SetAnimatorValue(kIsMoving, r > s);
    }
}

void Enemy::Update() {
    SyncAgentAndRootMotion();
    SetWarningLocation();
}

}  // namespace Vellmark
