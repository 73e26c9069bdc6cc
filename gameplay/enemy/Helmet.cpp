/*
 * Moves one helmet between a wearer's head, free fall and its pool by reparenting transforms and
 * switching physics and visibility. Init undoes what earlier use left behind, so it must run for
 * each new wearer. After it, Break swaps the whole helmet for its pieces, while EnemyDied lets it
 * drop.
 */
#include "gameplay/enemy/Helmet.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/common/Surface.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/pools/GameManagerPooler.h"

namespace Vellmark {
namespace {

// The parent is set first because the local values count from it. With a null parent the child
// ends at the world origin.
void PlaceUnder(engine::Transform& child, engine::Transform* parent) {
    child.SetParent(parent);
    child.SetLocalPosition(engine::Vector3::zero());
    child.SetLocalRotation(engine::Quaternion::identity());
    child.SetLocalScale(engine::Vector3::one());
}

}  // namespace

void Helmet::Start() {
    // Subscribed here rather than in Init, so a refitted helmet does not add a handler per wearer.
    if (GameManager* gm = GameManager::instance()) gm->LevelCompleted2.Add(this, &Helmet::HideAtLevelEnd);
}

void Helmet::HideAtLevelEnd() { gameObject().SetActive(false); }

void Helmet::Init(Enemy& enemy) {
    if (engine::Rigidbody* body = rb.get()) body->SetIsKinematic(true);
    engine::Transform* head = enemy.head();
    if (head != nullptr) {
        transform().SetParent(head);
        transform().SetPositionAndRotation(head->position(), head->rotation());
    }
    if (engine::Collider* c = collider.get()) c->SetEnabled(true);
    gameObject().SetActive(true);
    // The inactive holder is what hides the pieces; their group may still be switched on from an
    // earlier Break.
    if (engine::Transform* holder = brokenHelmetHolder.get()) {
        holder->gameObject().SetActive(false);
        if (engine::Transform* pieces = brokenHelmetParent.get()) {
            PlaceUnder(*pieces, holder);
            for (const auto& piece : brokenHelmetChildren)
                if (engine::Transform* p = piece.get()) PlaceUnder(*p, pieces);
        }
    }
    PlaceUnder(transform(), head);
    // The helmet's surfaces belonged to its last wearer (or to none, once it
    // had fallen): they look for their enemy afresh.
    std::vector<Surface*> surfaces;
    gameObject().GetComponentsInChildren<Surface>(surfaces, true);
    for (Surface* s : surfaces) s->ForgetEnemy();
}

void Helmet::Break() {
    gameObject().SetActive(false);
    if (engine::Collider* c = collider.get()) c->SetEnabled(false);
    if (engine::Transform* pieces = brokenHelmetParent.get()) {
        // Out of the holder first: under an inactive parent the group would stay invisible even
        // when activated.
        pieces->SetParent(nullptr);
        pieces->gameObject().SetActive(true);
    }
}

void Helmet::EnemyDied() {
    transform().SetParent(nullptr);
    if (engine::Rigidbody* body = rb.get()) body->SetIsKinematic(false);
}

void Helmet::Return() {
    // Going back under the inactive holder also makes the scattered pieces vanish.
    if (engine::Transform* pieces = brokenHelmetParent.get()) pieces->SetParent(brokenHelmetHolder.get());
    if (auto pool = pooler.lock()) pool->ReturnItem(this);
}

}  // namespace Vellmark
