/*
 * Links the character's animator to the player. Animation events arrive through methods registered
 * by name and are passed on to the player or move the bow between back and hands. The setters let
 * other code drive the animator without checking that it exists. Root motion takes the other
 * direction, from the animator to the player's transform and its navigation agent. Start must find
 * the player first, since the events, the bow and the root motion all go through it.
 */
#include "gameplay/player/PlayerModel.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/player/Player.h"
#include "gameplay/weapons/Bow.h"

namespace Vellmark {

// The strings are the names the methods are looked up by; renaming a method does not change them,
// and a string that differs from the caller's name leaves that event without a handler.
PlayerModel::PlayerModel() {
    RegisterMethod("PlayerNewArrow", &PlayerModel::PlayerNewArrow);
    RegisterMethod("PlayerCanAim", &PlayerModel::PlayerCanAim);
    RegisterMethod("PlayerShootArrow", &PlayerModel::PlayerShootArrow);
    RegisterMethod("BowToBack", &PlayerModel::BowToBack);
    RegisterMethod("BowToRightHand", &PlayerModel::BowToRightHand);
    RegisterMethod("BowToLeftHand", &PlayerModel::BowToLeftHand);
}

// The player is looked up before BowToBack, which reaches the bow through it and would otherwise
// return without moving it.
void PlayerModel::Start() {
    player = GetComponentInParent<Player>();
    agent = GetComponentInParent<engine::NavMeshAgent>();
    DeactivateRagdoll();
    BowToBack();
}

// The animator goes off first, so it no longer poses the bones that the freed bodies are about to
// move.
void PlayerModel::ActivateRagdoll() {
    if (engine::Animator* a = animator.get()) a->SetEnabled(false);
    for (auto& ref : rigidbodies)
        if (engine::Rigidbody* body = ref.get()) body->SetIsKinematic(false);
}

void PlayerModel::DeactivateRagdoll() {
    if (engine::Animator* a = animator.get()) a->SetEnabled(true);
    for (auto& ref : rigidbodies)
        if (engine::Rigidbody* body = ref.get()) body->SetIsKinematic(true);
}

// Snaps the bow onto the slot by clearing its local position and angles after parenting. Without a
// bow or a slot it stays where it was.
void PlayerModel::BowTo(engine::Transform* slot) {
    Player* p = player.get();
    Bow* bow = p != nullptr ? p->activeBow() : nullptr;
    if (bow == nullptr || slot == nullptr) return;
    engine::Transform& t = bow->transform();
    t.SetParent(slot, false);
    t.SetLocalPosition(engine::Vector3::zero());
    t.SetLocalEulerAngles(engine::Vector3::zero());
}

void PlayerModel::BowToBack() { BowTo(bowBackLocation.get()); }
void PlayerModel::BowToRightHand() { BowTo(bowRightHandLocation.get()); }
void PlayerModel::BowToLeftHand() { BowTo(bowLeftHandLocation.get()); }

void PlayerModel::PlayerNewArrow() {
    if (Player* p = player.get()) p->PlayerNewArrow();
}
// Arms the shot: the player shows the line and the marker and subscribes Shoot to the release.
void PlayerModel::PlayerCanAim() {
    if (Player* p = player.get()) p->PlayerCanAim(true);
}
// Despite its name this looses nothing; it passes false, which hides the line and the marker and
// stops the bone rotation. The arrow is shot by the player's handler for the release.
void PlayerModel::PlayerShootArrow() {
    if (Player* p = player.get()) p->PlayerCanAim(false);
}

// Copies the world rotation of newAimDirection2, not of newAimDirection, which AimInUpdate turns.
void PlayerModel::RotateAim() {
    engine::Transform* bone = boneToRotate.get();
    engine::Transform* guide = newAimDirection2.get();
    if (bone != nullptr && guide != nullptr) bone->SetRotation(guide->rotation());
}

void PlayerModel::SetAnimatorTrigger(std::string_view name) {
    if (engine::Animator* a = animator.get()) a->SetTrigger(name);
}
void PlayerModel::SetAnimatorLayerWeight(int layer, float weight) {
    if (engine::Animator* a = animator.get()) a->SetLayerWeight(layer, weight);
}
// The argument's type picks the overload and with it the kind of parameter: 1 sets an integer,
// 1.0f a float, true a bool. A plain 1.0 is ambiguous and does not compile.
void PlayerModel::SetAnimatorValue(std::string_view name, float value) {
    if (engine::Animator* a = animator.get()) a->SetFloat(name, value);
}
void PlayerModel::SetAnimatorValue(std::string_view name, int value) {
    if (engine::Animator* a = animator.get()) a->SetInteger(name, value);
}
void PlayerModel::SetAnimatorValue(std::string_view name, bool value) {
    if (engine::Animator* a = animator.get()) a->SetBool(name, value);
}
void PlayerModel::SetRootMotion(bool value) {
    if (engine::Animator* a = animator.get()) a->SetApplyRootMotion(value);
}
void PlayerModel::SetAnimator(bool value) {
    if (engine::Animator* a = animator.get()) a->SetEnabled(value);
}
engine::Vector3 PlayerModel::AnimatorDeltaPosition() const {
    const engine::Animator* a = animator.get();
    return a != nullptr ? a->deltaPosition() : engine::Vector3::zero();
}
// Zero also stands for a missing animator, so a caller cannot tell that from a root at the origin.
engine::Vector3 PlayerModel::AnimatorRootPosition() const {
    const engine::Animator* a = animator.get();
    return a != nullptr ? a->rootPosition() : engine::Vector3::zero();
}

// Takes x and z from the animation and the height from the agent while it walks. A root at (3,
// 0.2, 5) with the agent at height 1.5 puts the player at (3, 1.5, 5), so clips cannot lift it off
// the navigation mesh.
void PlayerModel::OnAnimatorMove() {
    Player* p = player.get();
    engine::Animator* a = animator.get();
    if (p == nullptr || a == nullptr) return;
    const engine::Vector3 root = a->rootPosition();
    engine::NavMeshAgent* navigation = agent.get();
    // Outside walks the agent is off and holds no position of its own: the
    // body keeps its height.
    const bool walking = navigation != nullptr && navigation->isActiveAndEnabled() && navigation->isOnNavMesh();
    const float height = walking ? navigation->nextPosition().y : p->transform().position().y;
    const engine::Vector3 placed(root.x, height, root.z);
    p->transform().SetPosition(placed);
    // Tells the agent where the body really went; otherwise its simulated position would drift
    // away from the animated one.
    if (walking) navigation->SetNextPosition(placed);
}

}  // namespace Vellmark
