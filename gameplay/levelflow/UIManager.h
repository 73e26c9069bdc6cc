#pragma once
// The scene-based flow's buttons: a tap-to-start object shown until the first
// tap after the input manager takes over, and the next and retry buttons,
// which both reload the scene. A second UI manager in the scene removes
// itself. A manager destroyed before the first tap takes its handler off the
// static InitialClick event with it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Vellmark {

class UIManager : public engine::MonoBehaviour {
public:
    static UIManager* instance();

    engine::Ref<engine::Button> next;
    engine::Ref<engine::Button> retry;
    engine::Ref<engine::GameObject> tapToStart;

    UIManager();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitialClick();
    void OnLevelComplete();
    void OnLevelFailed();
    // Bound to the buttons by name in the authored scene.
    void OnNextButton();
    void OnRetryButton();

private:
    void ReloadThroughLevelManager();
    bool listening_ = false;
};

}  // namespace Vellmark
