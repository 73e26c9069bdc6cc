#pragma once
// A pooled helmet on an enemy body's head. An arrow on it breaks it into
// pieces (Break); it falls when its wearer dies; at level end it goes back to
// its pool and is hidden.
#include <vector>

#include "engine/core/Ref.h"
#include "gameplay/pools/GameItem.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Vellmark {

class Enemy;

class Helmet : public GameItem {
public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Transform> brokenHelmetHolder;  // keeps the pieces hidden
    engine::Ref<engine::Transform> brokenHelmetParent;  // the group of pieces
    std::vector<engine::Ref<engine::Transform>> brokenHelmetChildren;
    engine::Ref<engine::Collider> collider;

    void Start() override;
    // Fitted on the enemy body's head, whole, pieces gathered and hidden.
    void Init(Enemy& enemy);
    void Break();
    void EnemyDied();
    // Pieces back in the holder, and back to the pool (still shown until the
    // level-end handler hides it).
    void Return();
    void HideAtLevelEnd();
};

}  // namespace Vellmark
