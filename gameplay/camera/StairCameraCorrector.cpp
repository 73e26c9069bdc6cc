/*
 * Raises Player::stairs on entering the trigger and clears it on leaving; colliders whose own
 * object carries no Player are ignored.
 */
#include "gameplay/camera/StairCameraCorrector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/player/Player.h"

namespace Vellmark {

void StairCameraCorrector::OnTriggerEnter(engine::Collider& other) {
    if (Player* p = other.gameObject().GetComponent<Player>()) p->stairs = true;
}

void StairCameraCorrector::OnTriggerExit(engine::Collider& other) {
    if (Player* p = other.gameObject().GetComponent<Player>()) p->stairs = false;
}

}  // namespace Vellmark
