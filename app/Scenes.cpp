#include "Scenes.h"

#include "engine/core/SceneManager.h"

namespace vellmark {

void RegisterScenes() {
    engine::SceneManager::Register(kStartSceneName, kStartSceneIndex, [] {});
    engine::SceneManager::Register(kGameSceneName, kGameSceneIndex, [] {});
}

}  // namespace vellmark
