#pragma once
// The start scene (build index 0), loaded first. Until the consent manager and
// the SDK starter stand in it, it hands over to the game scene on its first
// frame.
namespace vellmark::content {

inline constexpr const char* kStartSceneName = "Start";
inline constexpr int kStartSceneIndex = 0;

void RegisterStartScene();

}  // namespace vellmark::content
