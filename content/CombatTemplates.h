#pragma once
// Templates of the fighting: the enemies' gun and rifle, the arrow, the
// tracer bullet, the five bullet-impact effects, the helmet, the four enemy
// bodies (one per enemy type) and the arrow-effects object's contents.
//
// An enemy body (root at the feet, facing +z): EnemyModel and its Animator
// (content/animators/enemy.json) at the root; a "Mesh" child with the
// renderer marked BecameVisible; ragdoll bones Hips > Spine > Head and
// Hips > LeftLeg, RightLeg, each a kinematic Rigidbody with a collider
// (tag "Enemy", layer Enemy, Surface Human, the head Surface Head) joined to
// its parent bone; the RightHand point on the spine. The Kevlar body wears a
// vest (a wider box round the spine, switched off in the ragdoll).
// The BadGuy body has four heads and four body materials.
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace Vellmark {
class GameConfiguration;
}

namespace vellmark::content {

struct CombatTemplates {
    engine::Template gun;
    engine::Template rifle;
    engine::Template arrow;
    engine::Template bullet;
    engine::Template dirtVFX;
    engine::Template bloodVFX;
    engine::Template woodVFX;
    engine::Template metalVFX;
    engine::Template concreteVFX;
    engine::Template helmet;
    engine::Template suitBody;
    engine::Template kevlarBody;
    engine::Template shirtBody;
    engine::Template badGuyBody;
};

// Registers them (once per process; again is harmless).
const CombatTemplates& RegisterCombatTemplates();

// Sets the configuration's weapon, projectile, effect, helmet and enemy body
// templates (the bodies with the type each serves).
void FillCombatTemplates(Vellmark::GameConfiguration& configuration);

// The arrow-effects object's particle systems and clip lists, on `root`.
void BuildArrowFX(engine::GameObject& root);

}  // namespace vellmark::content
