#pragma once
// One cover spot of a level: where the player walks to, its cover and aiming
// poses, the camera point, its enemies and their hiding spots.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/common/LocationType.h"

namespace engine {
class Transform;
}
class RotateLimited;

namespace Vellmark {

class Enemy;

class Location : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> fireLocation;
    engine::Ref<engine::Transform> moveLocation;
    engine::Ref<engine::Transform> coverLocation;
    engine::Ref<engine::Transform> cameraLocation;
    LocationType locationType = LocationType::LeftCorner;
    engine::Ref<RotateLimited> rotateLimited;
    std::vector<engine::Ref<Enemy>> enemies;
    // Free hiding spots; a spot taken by an enemy is removed.
    std::vector<engine::Ref<engine::Transform>> enemyHideLocations;

    // Links every enemy back to this location, so each knows its location
    // before the location is activated.
    void Awake() override;
};

}  // namespace Vellmark
