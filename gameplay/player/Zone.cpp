/*
 * Writes the zone's number into the player's animator on entry and 0 on exit; a collider whose own
 * object has no Player is ignored.
 */
#include "gameplay/player/Zone.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerAnimatorParameters.h"
#include "gameplay/player/PlayerModel.h"

namespace Vellmark {
namespace {

void SetStyle(engine::Collider& other, int style) {
    Player* p = other.gameObject().GetComponent<Player>();
    PlayerModel* model = p != nullptr ? p->playerModel.get() : nullptr;
    if (engine::Animator* a = model != nullptr ? model->animator.get() : nullptr)
        a->SetInteger(PlayerAnim::kLocomotionInt, style);
}

}  // namespace

// The enum's numeric value goes to the animator, so renumbering ZoneType changes the style picked.
void Zone::OnTriggerEnter(engine::Collider& other) { SetStyle(other, static_cast<int>(zoneType)); }
void Zone::OnTriggerExit(engine::Collider& other) { SetStyle(other, 0); }

}  // namespace Vellmark
