#pragma once
// The scene-based level flow's switcher: on its first frame it switches on the
// listed level for the main flow's stored level index and gives the scene that
// level's skybox and fog colour. Completing or failing a level (called from
// outside; the game itself does not) shows the next or retry button, and
// either reloads the scene, which builds the same stored index again: only
// the mission counter advances on completion.
//
// A stored index beyond the list, or a missing game manager or UI manager, is
// an error of the scene: logged, and nothing is built or shown.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace Vellmark {

class Level;
class Levels;

class LevelManager : public engine::MonoBehaviour {
public:
    // The last one created (a second copy overwrites it).
    static LevelManager* instance();

    engine::Ref<Levels> levelsScript;
    std::vector<engine::Ref<Level>> levels;
    engine::Ref<Level> currentLevel;

    void Awake() override;
    void Start() override;

    void BuildLevel();
    void LevelComplete();
    void LevelFailed();
    // Shows the loading overlay (when there is one) and loads the active scene
    // again in the background.
    void ReLoadScene();
};

}  // namespace Vellmark
