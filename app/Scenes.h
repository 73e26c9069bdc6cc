#pragma once
// The two scenes of the build: the start scene (index 0) and the game scene
// (index 1, "Game"). Their content is authored elsewhere; here they are named
// and given their build indices.
namespace vellmark {

inline constexpr const char* kStartSceneName = "Start";
inline constexpr int kStartSceneIndex = 0;
inline constexpr const char* kGameSceneName = "Game";
inline constexpr int kGameSceneIndex = 1;

void RegisterScenes();

}  // namespace vellmark
