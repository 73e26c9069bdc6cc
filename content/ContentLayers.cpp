#include "content/ContentLayers.h"

#include "engine/physics/Physics.h"

namespace vellmark::content {

void ContentLayers::Register() {
    engine::LayerMask::SetLayerName(Ground, "Ground");
    engine::LayerMask::SetLayerName(Enemy, "Enemy");
    engine::LayerMask::SetLayerName(Player, "Player");
    engine::LayerMask::SetLayerName(NavMesh, "NavMesh");
    engine::LayerMask::SetLayerName(Trigger, "Trigger");
    // Every trigger volume of the levels reacts to the player alone; the floor it
    // stands on, the scenery round it and the enemies standing in it need not
    // be reported every physics step.
    engine::Physics::IgnoreLayerCollision(Trigger, Ground);
    engine::Physics::IgnoreLayerCollision(Trigger, NavMesh);
    engine::Physics::IgnoreLayerCollision(Trigger, Trigger);
    engine::Physics::IgnoreLayerCollision(Trigger, Enemy);
}

}  // namespace vellmark::content
