#include "content/ContentLayers.h"

#include "engine/physics/Physics.h"

namespace vellmark::content {

void ContentLayers::Register() {
    engine::LayerMask::SetLayerName(Ground, "Ground");
    engine::LayerMask::SetLayerName(Enemy, "Enemy");
    engine::LayerMask::SetLayerName(Player, "Player");
    engine::LayerMask::SetLayerName(NavMesh, "NavMesh");
    engine::LayerMask::SetLayerName(Trigger, "Trigger");
    // A trigger volume overlaps the floor it stands on and the scenery round it;
    // only moving characters matter to it.
    engine::Physics::IgnoreLayerCollision(Trigger, Ground);
    engine::Physics::IgnoreLayerCollision(Trigger, NavMesh);
    engine::Physics::IgnoreLayerCollision(Trigger, Trigger);
}

}  // namespace vellmark::content
