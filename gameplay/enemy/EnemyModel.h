#pragma once
// The body an Enemy borrows: animator, ragdoll, head and right-hand points.
// Bodies are not pooled: a released one waits in GameManager::enemyModels
// until an enemy of its type takes it, and is destroyed instead of released
// once it has served four enemies. Its clips' events (Shoot, ShootRifle,
// Headshot, Die) drive the owner's shots and the ragdoll; the animator's root
// motion is discarded, the navigation agent moves the owner.
#include <functional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include "engine/animation/AnimatorHash.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/time/Routine.h"
#include "gameplay/common/EnemyType.h"
#include "gameplay/pools/GameItem.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Vellmark {

class BadGuy;
class Enemy;

class EnemyModel : public GameItem {
public:
    static constexpr int kMaxUseTimes = 4;
    static constexpr float kSettleSeconds = 1.0f;
    static constexpr float kSettledDrag = 999.0f;
    static constexpr float kRagdollAngularDrag = 10.0f;
    static constexpr float kStruckImpulse = 20.0f;
    static constexpr float kHeadshotImpulse = 10.0f;
    static constexpr int Hit1 = engine::AnimatorNameHash("Hit");
    static constexpr int Headshot1 = engine::AnimatorNameHash("Headshot");
    static constexpr int Reload = engine::AnimatorNameHash("Reload");

    EnemyType enemyType = EnemyType::Suit;
    engine::Ref<Enemy> enemy;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    engine::Ref<BadGuy> badGuy;
    engine::Ref<engine::Collider> kevlarCollider;
    engine::Ref<engine::Transform> rightHand;
    engine::Ref<engine::Transform> head;
    int useTimes = 0;
    engine::Vector3 direction;  // of the killing hit
    int shootCount = 0;         // rifle shots since the last reload, kept across owners
    // The bones' local poses as the body was built, taken at its first
    // dressing: a released body comes back from a ragdoll wherever it fell.
    struct BonePose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<BonePose> restPoses_;

    EnemyModel();

    // Dresses `owner`: placed on it, posed from the start, ragdoll off.
    void SetEnemyModel(Enemy& owner);
    // Released: hidden, detached, ragdoll off; destroyed after its fourth use,
    // else appended to the game manager's released bodies.
    void DisableEnemyModel();
    void Hit();
    void GotAHeadshot();
    void AddForceToOther(engine::Collider* other);
    void ActivateRagdoll();
    void DeactivateRagdoll();
    void AddForceToRagdoll();
    engine::Routine RunCodeForXSecondsCoroutine(float seconds, void (EnemyModel::*action)());
    void RunCodeForXSeconds(float seconds, void (EnemyModel::*action)());
    // The settling step: drags up, motion stopped.
    void Settle();

    // Clip events.
    void Shoot();
    void ShootRifle();
    void Headshot();
    void Die();

    void SetAnimatorValue(int hash, float value);
    void SetAnimatorValue(int hash, int value);
    void SetAnimatorValue(int hash, bool value);
    void SetAnimatorValue(int hash);

    // Root motion is discarded.
    void OnAnimatorMove() override {}
};

}  // namespace Vellmark
