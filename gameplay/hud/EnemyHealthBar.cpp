/*
 * Seats a pooled health bar on an enemy's head, shows damage on two fills and turns the bar to the
 * main camera each frame. Init prepares it for a new enemy, UpdateHealthBar makes it visible, and
 * Return hides it and hands it back.
 */
#include "gameplay/hud/EnemyHealthBar.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Image.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/pools/GameManagerPooler.h"

namespace Vellmark {

void EnemyHealthBar::Init(Enemy& enemy) { Init(enemy.head()); }

void EnemyHealthBar::Init(engine::Transform* head) {
    if (head == nullptr) {
        engine::Debug::LogError("EnemyHealthBar: the enemy has no head to sit on");
    } else {
        transform().SetParent(head);
        transform().SetPosition(head->position());
        transform().SetRotation(head->rotation());
    }
    // Both fills are reset even when there is no head, because a reused bar still has the levels
    // of its last enemy.
    if (engine::Image* fill = healthBarFill.get()) fill->SetFillAmount(1.0f);
    if (engine::Image* fill = healthBarFill2.get()) fill->SetFillAmount(1.0f);
}

void EnemyHealthBar::UpdateHealthBar(float health) {
    gameObject().SetActive(true);
    // Not-a-number counts as no health left.
    const float h = health > 0.0f ? engine::Mathf::Min(health, 1.0f) : 0.0f;
    // From full health to 0.6, this fill is at 0.6 at once while the other slides from 1.0 to 0.6.
    if (engine::Image* fill2 = healthBarFill2.get()) fill2->SetFillAmount(h);
    engine::Image* fill = healthBarFill.get();
    if (fill == nullptr) return;
    // The tween's callbacks hold this Ref and test it at each step, so an image that is gone reads
    // as 0 and is not written.
    engine::Ref<engine::Image> target(fill);
    engine::Tweens::ToFloat([target] { return target ? target->fillAmount() : 0.0f; },
                            [target](float v) {
                                if (engine::Image* f = target.get()) f->SetFillAmount(v);
                            },
                            h, kFollowSeconds)
        .SetLink(*fill);
}

void EnemyHealthBar::Return() {
    gameObject().SetActive(false);
    if (auto pool = pooler.lock()) {
        pool->ReturnItem(this);
    } else {
        engine::Debug::LogError("EnemyHealthBar '" + gameObject().name() + "' has no pool to return to");
    }
}

void EnemyHealthBar::Update() {
    if (const engine::Camera* cam = engine::Camera::main()) transform().LookAt(cam->transform());
}

}  // namespace Vellmark
