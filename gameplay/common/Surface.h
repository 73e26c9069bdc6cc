#pragma once
// What a collider is made of, read by the hit resolution to pick the impact
// effect. Scenery, enemy bodies, heads and helmets carry one. A surface finds
// the enemy it belongs to (on its object or a parent) once and remembers it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/common/SurfaceType.h"

namespace Vellmark {

class Enemy;

class Surface : public engine::MonoBehaviour {
public:
    SurfaceType surfaceType = SurfaceType::Null;
    bool _isNull = false;           // the lookup found no enemy: never looked for again
    engine::Ref<Vellmark::Enemy> _enemy;  // the remembered enemy

    // The enemy this surface belongs to, or null. A remembered enemy that was
    // destroyed is looked for again.
    Vellmark::Enemy* Enemy();
    // Forgets the lookup: a surface that moves to another owner (a helmet
    // fitted on the next enemy) finds its owner afresh.
    void ForgetEnemy();
};

}  // namespace Vellmark
