#include "content/StartScene.h"

#include "content/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"

namespace vellmark::content {
namespace {

class StartSceneHandOver : public engine::MonoBehaviour {
public:
    void Start() override { engine::SceneManager::LoadScene(kGameSceneIndex); }
};

}  // namespace

void RegisterStartScene() {
    engine::SceneManager::Register(kStartSceneName, kStartSceneIndex, [] {
        engine::GameObject::Create("StartSceneHandOver").AddComponent<StartSceneHandOver>();
    });
}

}  // namespace vellmark::content
