#pragma once
// One level of the scene-based level flow: an object of the scene switched on
// when it is played, with the skybox and fog colour it wants. The editor
// operations below author the list of levels; the game never calls them.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace Vellmark {

class Levels;

class Level : public engine::MonoBehaviour {
public:
    std::shared_ptr<engine::Material> SkyboxMaterial;
    engine::Color FogColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::GameObject> level;

    // The scene's skybox and fog colour into this level.
    void Fetch();
    // No skybox, fog colour (0, 0, 0, 0).
    void Clear();
    void Toggle();
    // Whether this level is in its list.
    bool Added();
    // Appends it to its list (when not listed) and renames every listed
    // level's object "Level <position + 1>".
    void Add();
    // Takes it out of its list and renames the rest the same way.
    void Remove();

private:
    // The list among this object's parents, found on first use and kept; null
    // (logged) when there is none.
    Levels* levels();
    engine::Ref<Levels> _levels;
};

}  // namespace Vellmark
