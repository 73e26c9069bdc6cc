#pragma once
// One enemy of a level, listed in the enemies of its Location. This holds the
// values a level authors for each enemy; its body and behaviour come with the
// enemy work that builds on it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/EnemyBehaviourType.h"
#include "gameplay/EnemyType.h"
#include "gameplay/WeaponType.h"

namespace engine {
class NavMeshAgent;
}

namespace Vellmark {

class Location;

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
};

}  // namespace Vellmark
