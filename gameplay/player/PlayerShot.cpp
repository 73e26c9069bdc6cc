// Player: the trajectory and the shot. A placeholder until the arrow's flight
// lands: the release looses the nocked arrow and counts it, but the arrow does
// not fly, and the trajectory only moves the aim end marker. The flight, the
// sampled curve and the hit judgement replace the bodies here.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/AudioSource.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/Location.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerAnimatorParameters.h"
#include "gameplay/player/PlayerModel.h"
#include "gameplay/pools/GameItem.h"

namespace Vellmark {

void Player::DrawLine() {
    PlayerModel* model = playerModel.get();
    if (model == nullptr) return;
    engine::Transform* hand = AtRightCorner() ? model->handRight.get() : model->handLeft.get();
    if (hand == nullptr) return;
    if (engine::Transform* end = endLocation())
        end->SetPosition(hand->position() + aimDirection * static_cast<float>(maxDistance));
}

void Player::Shoot() {
    if (playerState != PlayerState::Aim) return;
    InputManager::ClickedUp.Remove(this, &Player::Shoot);
    shootSubscribed_ = false;
    holding = false;
    if (engine::AudioSource* audio = bowAudioSource()) {
        audio->SetPitch(engine::Random::Range(0.9f, 1.1f));
        audio->SetVolume(0.2f);
        if (auto clip = arrowLaunchAudioClip()) audio->PlayOneShot(clip);
    }
    if (PlayerModel* model = playerModel.get())
        if (engine::Animator* a = model->animator.get()) a->SetTrigger(PlayerAnim::kFireArrow);
    SetBowTrigger(PlayerAnim::kBowReleased);
    StartCoroutine(ArrowFly());
}

engine::Routine Player::ArrowFly() {
    GameItem* flying = arrow.get();
    if (flying == nullptr) co_return;
    ++numberOfUsedArrowsAndBullet;
    flying->transform().SetParent(nullptr, true);
    co_return;
}

bool Player::IsLastStandingEnemy() const {
    if (!AtLastLocation()) return false;
    int alive = 0;
    for (const auto& ref : location->enemies)
        if (const Enemy* e = ref.get(); e != nullptr && !e->isDead) ++alive;
    return alive == 1;
}

}  // namespace Vellmark
