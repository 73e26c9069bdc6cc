#pragma once
// The rewarded-video indicator of a button: finds its button on its first frame unless it
// sits on a chest or shop button. Its ready and loading images are switched by the scene.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class RVChecker : public engine::MonoBehaviour {
public:
    bool chestButtons = false;
    bool shopButtons = false;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::GameObject> imageRVReady;
    engine::Ref<engine::GameObject> imageRVLoading;
    int _interval = 1;
    float _nextTime = 0.0f;

    void Start() override;
};
