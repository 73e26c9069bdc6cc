#pragma once
// One enemy of a level, listed in the enemies of its Location. This holds the
// values a level authors for each enemy; its body and behaviour come with the
// enemy work that builds on it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "gameplay/common/EnemyBehaviourType.h"
#include "gameplay/common/EnemyType.h"
#include "gameplay/common/WeaponType.h"

namespace engine {
class NavMeshAgent;
class Renderer;
class Transform;
}  // namespace engine

class EnemyText;

namespace Vellmark {

class EnemyHealthBar;
class Location;
class WarningRect;

class Enemy : public engine::MonoBehaviour {
public:
    EnemyType enemyType = EnemyType::Suit;
    WeaponType weaponType = WeaponType::Gun;
    int damage = 10;        // 10 to 50
    int headIndex = 0;      // 0 to 3, BadGuy bodies
    int bodyIndex = 0;      // 0 to 3, BadGuy bodies
    int walkDistance = 0;   // 0 to 15, patrol leg
    float walkWaitTime = 0; // 0 to 15 s, pause at each end of the patrol
    engine::Ref<engine::NavMeshAgent> agent;
    int health = 100;
    int maxHealth = 100;
    bool isDead = false;
    EnemyBehaviourType behaviourType = EnemyBehaviourType::Idle;
    bool isKneeling = false;
    bool helmeted = false;
    engine::Ref<Location> location;  // set by the location that lists it

    Enemy();

    // --- HUD: the warning marker and the health bar ---------------------
    static constexpr float kSightDistance = 30.0f;
    static constexpr float kScreenMargin = 20.0f;

    engine::Ref<WarningRect> _warningRect;  // taken from the pool when first needed
    bool _isVisible = false;                // latched once the enemy has been seen
    // The body part whose visibility to a camera counts; set on activation.
    engine::Ref<engine::Renderer> renderer;
    // The head of the borrowed model (the model's `head`, set when the enemy
    // takes a model).
    engine::Ref<engine::Transform> modelHead;
    bool _isActivated = false;
    engine::Ref<EnemyHealthBar> healthBar;
    engine::Ref<EnemyText> enemyText;
    // The weapon's ignore list: the sight ray hits every other layer.
    engine::LayerMask layerMaskToIgnore;

    // The marker, taken from the game manager's pool on first use.
    WarningRect* warningRect();
    // Where the head is (the origin when there is no head yet).
    engine::Vector3 _initialPosition() const;
    // Latched: once true, true for good.
    bool IsVisible();
    void ActivateWarningRect();
    // Each frame after the movement step: the marker clamped to the screen and
    // turned toward the enemy.
    void SetWarningLocation();
    void ReturnHealthBar();
};

}  // namespace Vellmark
