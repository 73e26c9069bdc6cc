/*
 * Walks the player along navigation paths and eases the object into exact poses. Start fetches the
 * agent and the player; until it has run, the walking calls do nothing. DoMoveToPoint and
 * GoToDestination only hand the agent a target, and Update then corrects the object toward the
 * agent frame by frame. The Lerping routines write the transform directly, so with the agent
 * enabled they share it with SyncAgentAndRootMotion.
 */
#include "gameplay/player/PlayerMovement.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Time.h"
#include "engine/time/TransformTweens.h"
#include "gameplay/levels/Location.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerAnimatorParameters.h"
#include "gameplay/player/PlayerModel.h"

namespace Vellmark {
namespace {

// Looked up on each use rather than kept, so a replaced model is picked up. Null when the player,
// its model or the animator is missing.
engine::Animator* ModelAnimator(const engine::Ref<Player>& player) {
    Player* p = player.get();
    PlayerModel* m = p != nullptr ? p->playerModel.get() : nullptr;
    return m != nullptr ? m->animator.get() : nullptr;
}

}  // namespace

void PlayerMovement::Start() {
    player = GetComponent<Player>();
    agent = GetComponent<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* a = agent.get()) {
        a->SetUpdatePosition(false);
        a->SetUpdateRotation(true);
    }
}

void PlayerMovement::Update() {
    engine::NavMeshAgent* a = agent.get();
    if (a != nullptr && a->isActiveAndEnabled()) SyncAgentAndRootMotion();
}

void PlayerMovement::SyncAgentAndRootMotion() {
    engine::NavMeshAgent* a = agent.get();
    if (a == nullptr) return;
    engine::Transform& t = transform();
    const float dt = engine::Time::deltaTime();
    engine::Vector3 d = a->nextPosition() - t.position();
    // Height is left out of the drift, so a difference on a slope does not trigger the correction
    // below.
    d.y = 0.0f;
    // Share of the gap closed this frame: about a sixth at 60 frames per second, all of it once a
    // frame lasts 0.1 s or more.
    const float s = engine::Mathf::Clamp01(dt / 0.1f);

    const engine::Vector2 delta(engine::Vector3::Dot(t.right(), d), engine::Vector3::Dot(t.forward(), d));
    SmoothDeltaPosition = SmoothDeltaPosition + (delta - SmoothDeltaPosition) * s;
    Velocity = dt > 0.0f ? SmoothDeltaPosition / dt : engine::Vector2::zero();
    const float remaining = a->remainingDistance();
    const bool moving = remaining > a->stoppingDistance();
    if (!moving) Velocity = Velocity * engine::Mathf::Clamp01(remaining);

    if (moving) {
        engine::Vector3 dir = a->desiredVelocity();
        // With no desired velocity dir is zero, and the blend below is just a shorter forward
        // vector, so the facing holds.
        dir = dir.magnitude() > 1e-5f ? dir.normalized() : engine::Vector3::zero();
        const engine::Vector3 f = t.forward();
        t.SetRotation(engine::Quaternion::LookRotation(f + (dir - f) * 0.02f));
    }

    // Small drift is left to the root motion. With a radius of 0.5 the pull starts beyond 0.25
    // units; it includes the height, which the test ignores.
    if (std::sqrt(d.x * d.x + d.z * d.z) > a->radius() * 0.5f) {
        engine::Animator* animator = ModelAnimator(player);
        const engine::Vector3 root = animator != nullptr ? animator->rootPosition() : t.position();
        t.SetPosition(root + (a->nextPosition() - root) * s);
    }

    if (engine::Animator* animator = ModelAnimator(player)) {
        animator->SetFloat(PlayerAnim::kLocomotion, std::min(a->velocity().magnitude(), 1.0f));
        animator->SetBool(PlayerAnim::kIsMoving, moving);
    }
}

engine::Routine PlayerMovement::DoMoveToPoint(engine::Ref<Location> target) {
    engine::NavMeshAgent* a = agent.get();
    const Location* l = target.get();
    engine::Transform* goal = l != nullptr ? l->moveLocation.get() : nullptr;
    if (a == nullptr || goal == nullptr) co_return;
    a->SetDestination(goal->position());
    // Gives the agent until the end of the frame to take up the new target; a distance read at
    // once could still belong to the old path and end the walk early.
    co_await engine::WaitForEndOfFrame();
    const engine::Ref<engine::NavMeshAgent> walker(a);
    auto arrived = [walker] {
        engine::NavMeshAgent* w = walker.get();
        // A destroyed agent counts as arrived, so the routine ends instead of waiting forever.
        return w == nullptr || w->remainingDistance() <= w->stoppingDistance();
    };
    // Checked once more when resumed: the agent may have been pushed back.
    do {
        co_await engine::WaitUntil(arrived);
    } while (!arrived());
}

engine::Routine PlayerMovement::LerpingToDestinationAndRotation(engine::Vector3 destination,
                                                                engine::Quaternion rotation) {
    const engine::Vector3 from = transform().position();
    float t = 0.0f;
    do {
        t += 3.0f * engine::Time::deltaTime();
        const float k = engine::Mathf::Clamp01(t);
        transform().SetPosition(from + (destination - from) * k);
        // Lerps from the current rotation, not the starting one, so the turn runs ahead of the
        // move: with 0.1 s frames k is 0.3 then 0.6, and after two steps the move is 60% done, the
        // turn about 72%.
        transform().SetRotation(engine::Quaternion::Lerp(transform().rotation(), rotation, k));
        co_await engine::WaitForEndOfFrame();
    } while (t < 1.0f);
}

engine::Routine PlayerMovement::LerpingToDestination(engine::Vector3 destination) {
    const engine::Vector3 from = transform().position();
    float t = 0.0f;
    do {
        t += 3.0f * engine::Time::deltaTime();
        transform().SetPosition(from + (destination - from) * engine::Mathf::Clamp01(t));
        co_await engine::WaitForEndOfFrame();
    } while (t < 1.0f);
}

void PlayerMovement::GoToDestination(engine::Vector3 destination) {
    if (engine::NavMeshAgent* a = agent.get()) a->SetDestination(destination);
}

void PlayerMovement::RotateTransformClockwise() { engine::DORotate(transform(), -transform().forward(), 0.5f); }
void PlayerMovement::RotateTransformCounterClockwise() { engine::DORotate(transform(), transform().forward(), 0.5f); }

void PlayerMovement::RunCodeForSeconds(std::function<void()> action, float time, std::function<void()> callback) {
    StartCoroutine(RunForSeconds(std::move(action), time, std::move(callback)));
}

engine::Routine PlayerMovement::RunForSeconds(std::function<void()> action, float time,
                                              std::function<void()> callback) {
    const float start = engine::Time::time();
    // A time of zero or less skips the action and goes straight to the callback.
    while (engine::Time::time() - start < time) {
        if (action) action();
        co_await engine::NextFrame();
    }
    if (callback) callback();
}

}  // namespace Vellmark
