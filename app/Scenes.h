#pragma once
// The two scenes of the build: the start scene (index 0) and the game scene
// (index 1, "Game"), authored in content/.
#include "content/GameScene.h"
#include "content/StartScene.h"

namespace vellmark {

inline constexpr const char* kStartSceneName = content::kStartSceneName;
inline constexpr int kStartSceneIndex = content::kStartSceneIndex;
inline constexpr const char* kGameSceneName = content::kGameSceneName;
inline constexpr int kGameSceneIndex = content::kGameSceneIndex;

void RegisterScenes();

}  // namespace vellmark
