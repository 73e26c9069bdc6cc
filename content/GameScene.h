#pragma once
// The game scene (build index 1): the bootstrap that creates the game manager,
// the input manager, the loading overlay and the intro camera.
namespace vellmark::content {

inline constexpr const char* kGameSceneName = "Game";
inline constexpr int kGameSceneIndex = 1;

// Fills the active scene; registered as the game scene's builder.
void BuildGameScene();
// Registers the game scene with the scene manager.
void RegisterGameScene();

}  // namespace vellmark::content
