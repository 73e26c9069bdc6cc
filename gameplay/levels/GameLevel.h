#pragma once
// The component at the root of every level template.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class NavMeshSurface;
class Transform;
}  // namespace engine

namespace Vellmark {

class Location;

class GameLevel : public engine::MonoBehaviour {
public:
    int money = 0;  // base reward
    int bonus = 0;  // bonus reward
    // In the order the player visits them; the last one ends the level.
    std::vector<engine::Ref<Location>> locations;
    std::vector<engine::Ref<engine::NavMeshSurface>> navMeshSurfaces;
    engine::Ref<engine::Transform> playerSpawnPoint;
    // Switched on by the loader in this order, one frame apart.
    engine::Ref<engine::GameObject> NavMesh;
    engine::Ref<engine::GameObject> Environment;
    engine::Ref<engine::GameObject> Game;
};

}  // namespace Vellmark
