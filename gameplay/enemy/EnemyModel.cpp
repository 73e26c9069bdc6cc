/*
 * Switches an enemy's body between two states: animated, with kinematic bones led by the animator,
 * and ragdoll, with bones moved by physics. SetEnemyModel fits the body to an owner in the
 * animated state, and hits and death then reach it through the owner's Hit, which also stores the
 * push direction. DisableEnemyModel resets the body and lists it with the manager for the next
 * enemy, or destroys it once it is worn out. Shots run the other way, from the body to its owner's
 * weapon.
 */
#include "gameplay/enemy/EnemyModel.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Time.h"
#include "gameplay/enemy/BadGuy.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/hub/GameManager.h"

namespace Vellmark {

// Makes these four callable by name, so the strings are part of the contract with whatever calls
// them.
EnemyModel::EnemyModel() {
    RegisterMethod("Shoot", &EnemyModel::Shoot);
    RegisterMethod("ShootRifle", &EnemyModel::ShootRifle);
    RegisterMethod("Headshot", &EnemyModel::Headshot);
    RegisterMethod("Die", &EnemyModel::Die);
}

void EnemyModel::SetEnemyModel(Enemy& owner) {
    // The first fitting records each bone's local pose; later ones put it back, because a ragdoll
    // leaves the bones wherever they fell.
    if (restPoses_.size() != rigidbodies.size()) {
        restPoses_.clear();
        for (const auto& ref : rigidbodies) {
            const engine::Rigidbody* rb = ref.get();
            // An empty reference still gets an entry, so that index i means the same bone in both
            // lists.
            restPoses_.push_back(rb != nullptr ? BonePose{rb->transform().localPosition(), rb->transform().localRotation()}
                                               : BonePose{engine::Vector3::zero(), engine::Quaternion::identity()});
        }
    } else {
        for (std::size_t i = 0; i < rigidbodies.size(); ++i)
            if (engine::Rigidbody* rb = rigidbodies[i].get()) {
                rb->transform().SetLocalPosition(restPoses_[i].position);
                rb->transform().SetLocalRotation(restPoses_[i].rotation);
            }
    }
    engine::Transform& t = transform();
    t.SetPositionAndRotation(owner.transform().position(), owner.transform().rotation());
    t.SetParent(&owner.transform());
    if (BadGuy* variant = badGuy.get()) variant->SetBadGuy(owner.headIndex, owner.bodyIndex);
    // The body was switched off when it was released, so it is made active before the animator is
    // rebound and the routine starts.
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    if (engine::Animator* a = animator.get()) a->Rebind();
    // Settle repeats for each frame of this period, and the routine ends with its own
    // DeactivateRagdoll, which clears the drag Settle leaves behind.
    RunCodeForXSeconds(kSettleSeconds, &EnemyModel::Settle);
    DeactivateRagdoll();
}

void EnemyModel::Settle() {
    for (const auto& ref : rigidbodies) {
        engine::Rigidbody* rb = ref.get();
        if (rb == nullptr) continue;
        rb->SetAngularDrag(0.0f);
        rb->SetVelocity(engine::Vector3::zero());
        rb->SetAngularVelocity(engine::Vector3::zero());
        rb->SetAngularDrag(kSettledDrag);
        rb->SetDrag(kSettledDrag);
    }
}

void EnemyModel::DisableEnemyModel() {
    if (BadGuy* variant = badGuy.get()) variant->DisableBadGuy();
    if (gameObject().activeSelf()) gameObject().SetActive(false);
    transform().SetParent(nullptr);
    // Runs before pooling so that a fallen body is listed with kinematic bones and its animator
    // enabled.
    DeactivateRagdoll();
    // With a limit of 5, the first four releases go back to the list and the fifth destroys the
    // body.
    if (useTimes >= kMaxUseTimes) {
        engine::Destroy(gameObject());
        return;
    }
    if (GameManager* gm = GameManager::instance()) gm->enemyModels.emplace_back(this);
}

void EnemyModel::Hit() {
    if (engine::Animator* a = animator.get()) {
        a->SetTrigger(Hit1);
        // Layer 1 exists only when there are at least two layers, hence the count test.
        if (a->layerCount() > 1) a->SetLayerWeight(1, 1.0f);
    }
}

void EnemyModel::GotAHeadshot() {
    if (engine::Animator* a = animator.get()) a->SetTrigger(Headshot1);
}

void EnemyModel::AddForceToOther(engine::Collider* other) {
    // Comes before the push because an impulse has no effect on a kinematic body. Without a
    // collider the body still falls, just unpushed.
    ActivateRagdoll();
    if (other == nullptr) return;
    if (engine::Rigidbody* rb = other->attachedRigidbody())
        rb->AddForce(direction * kStruckImpulse, engine::ForceMode::Impulse);
}

void EnemyModel::ActivateRagdoll() {
    // The animator goes off first; left on, it would keep writing bone poses against the physics.
    if (engine::Animator* a = animator.get()) a->SetEnabled(false);
    if (engine::Collider* kevlar = kevlarCollider.get()) kevlar->SetEnabled(false);
    for (const auto& ref : rigidbodies) {
        engine::Rigidbody* rb = ref.get();
        if (rb == nullptr) continue;
        rb->SetIsKinematic(false);
        rb->WakeUp();
        rb->SetAngularDrag(kRagdollAngularDrag);
        // Old speeds are wiped on every call, so a corpse that is hit again starts from rest
        // before the new push.
        rb->SetVelocity(engine::Vector3::zero());
        rb->SetAngularVelocity(engine::Vector3::zero());
    }
}

void EnemyModel::DeactivateRagdoll() {
    if (engine::Animator* a = animator.get()) a->SetEnabled(true);
    if (engine::Collider* kevlar = kevlarCollider.get()) kevlar->SetEnabled(true);
    for (const auto& ref : rigidbodies) {
        engine::Rigidbody* rb = ref.get();
        if (rb == nullptr) continue;
        rb->SetAngularDrag(0.0f);
        rb->SetDrag(0.0f);
        rb->SetVelocity(engine::Vector3::zero());
        rb->SetAngularVelocity(engine::Vector3::zero());
        // Kinematic comes after the speeds are cleared, so no motion is carried into the animated
        // state.
        rb->SetIsKinematic(true);
        rb->Sleep();
    }
}

// Pushes every bone, while AddForceToOther pushes only the one that was struck.
void EnemyModel::AddForceToRagdoll() {
    for (const auto& ref : rigidbodies)
        if (engine::Rigidbody* rb = ref.get()) rb->AddForce(direction * kHeadshotImpulse, engine::ForceMode::Impulse);
}

// Time is added before the action runs: for 0.1 seconds at 0.04 per frame the action runs three
// times, at 0.04, 0.08 and 0.12. Zero seconds skips it and goes straight to DeactivateRagdoll.
engine::Routine EnemyModel::RunCodeForXSecondsCoroutine(float seconds, void (EnemyModel::*action)()) {
    float elapsed = 0.0f;
    while (elapsed < seconds) {
        elapsed += engine::Time::deltaTime();
        (this->*action)();
        co_await engine::NextFrame();
    }
    DeactivateRagdoll();
}

void EnemyModel::RunCodeForXSeconds(float seconds, void (EnemyModel::*action)()) {
    StartCoroutine(RunCodeForXSecondsCoroutine(seconds, action));
}

void EnemyModel::Shoot() {
    if (Enemy* owner = enemy.get()) owner->Shoot();
}

void EnemyModel::ShootRifle() {
    if (Enemy* owner = enemy.get()) owner->Shoot();
    ++shootCount;
    const GameManager* gm = GameManager::instance();
    const GameConfiguration* config = gm != nullptr ? gm->gameConfiguration.get() : nullptr;
    const int magazine = config != nullptr ? config->MagazineSize() : 10;
    // With the fallback of 10, the tenth shot resets the count and triggers the reload.
    if (shootCount == magazine) {
        shootCount = 0;
        if (engine::Animator* a = animator.get()) a->SetTrigger(Reload);
    }
}

void EnemyModel::Headshot() {
    // Must precede the force, since it frees the bones and zeroes their speeds.
    ActivateRagdoll();
    AddForceToRagdoll();
}

void EnemyModel::Die() { ActivateRagdoll(); }

// The argument's type picks the kind of animator parameter: 1.0f sets a float, 1 an integer, true
// a bool, and no value fires a trigger.
void EnemyModel::SetAnimatorValue(int hash, float value) {
    if (engine::Animator* a = animator.get()) a->SetFloat(hash, value);
}
void EnemyModel::SetAnimatorValue(int hash, int value) {
    if (engine::Animator* a = animator.get()) a->SetInteger(hash, value);
}
void EnemyModel::SetAnimatorValue(int hash, bool value) {
    if (engine::Animator* a = animator.get()) a->SetBool(hash, value);
}
void EnemyModel::SetAnimatorValue(int hash) {
    if (engine::Animator* a = animator.get()) a->SetTrigger(hash);
}

}  // namespace Vellmark
