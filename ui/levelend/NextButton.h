#pragma once
// The button under the level-end screen that leads into the next level. A
// press hides the button and the screen, raises LevelCompleted2 (the mission
// counter advances, the level's parts go back) and hands over to the HUD
// coordinator, which starts the next level at once or after the
// weapon-progress bar.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Vellmark {

class GameManager;

class NextButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> button;

    void Init(GameManager* gameManager);
    void OnClick(GameManager* gameManager);

private:
    void Clicked();
    engine::Ref<GameManager> gameManager_;
};

}  // namespace Vellmark
