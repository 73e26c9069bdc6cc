#pragma once
// Scenes are builders with a name and build index, registered once per
// process. Loading one (single mode) replaces the active scene in the frame's
// scene-activation phase, keeping only objects marked DontDestroyOnLoad.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace engine {

using SceneBuilder = std::function<void()>;

class SceneManager {
public:
    // Registering a name or build index again replaces the earlier entry.
    static void Register(std::string_view name, int buildIndex, SceneBuilder builder);
    static void Unregister(std::string_view name);
    static bool IsRegistered(std::string_view name);
    static int sceneCountInBuildSettings();

    // Null (with a logged error) for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene GetActiveScene();

    // Tests: how many frames a background load takes before it reports
    // loaded (progress 0.9). Default 0: loaded in the frame it was asked for.
    static void SetBackgroundLoadFrames(int frames);
};

}  // namespace engine
