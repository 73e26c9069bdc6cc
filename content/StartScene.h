#pragma once
// The start scene (build index 0), loaded first: the SDK starter (disabled until released),
// the intro, and the SDK's root object (inactive). The starter is released at once, as the
// consent manager does when the settings carry no consent-event token; the consent manager
// takes that over once it stands in this scene.
namespace vellmark::content {

inline constexpr const char* kStartSceneName = "Start";
inline constexpr int kStartSceneIndex = 0;

void RegisterStartScene();

}  // namespace vellmark::content
