#pragma once
// An enemy's pooled health bar over its head: the second fill jumps to the
// new value, the first follows it over 0.75 s.
#include "engine/core/Ref.h"
#include "gameplay/pools/GameItem.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace Vellmark {

class Enemy;

class EnemyHealthBar : public GameItem {
public:
    static constexpr float kFollowSeconds = 0.75f;

    engine::Ref<engine::Image> healthBarFill;
    engine::Ref<engine::Image> healthBarFill2;

    // Places the bar on the head of the enemy's model (as its child, at its
    // pose) and fills it.
    void Init(Enemy& enemy);
    void Init(engine::Transform* head);
    // The remaining health as a fraction of the maximum.
    void UpdateHealthBar(float health);
    // Hides the bar and gives it back to its pool at once.
    using GameItem::Return;
    void Return();

    void Update() override;
};

}  // namespace Vellmark
