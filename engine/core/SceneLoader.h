#pragma once
// A world's side of scenes: the active scene and the queue of loads, run in
// the frame's scene-activation phase.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace engine {

class World;

class SceneLoader {
public:
    static constexpr int kDontDestroyOnLoadHandle = -1;

    explicit SceneLoader(World& world);

    const Scene& activeScene() const { return active_; }
    Scene SceneOf(int handle) const;
    // A registered scene by name; looked up again when it activates.
    std::shared_ptr<AsyncOperation> Queue(std::string_view sceneName, bool background);
    void SetBackgroundLoadFrames(int frames) { backgroundLoadFrames_ = frames < 0 ? 0 : frames; }
    bool loading() const { return !queue_.empty(); }

    // Called when a scene has been built and its objects awoken.
    std::function<void(const Scene&)> sceneLoaded;

    void RunActivation();

private:
    void Activate(const std::string& sceneName);

    World& world_;
    Scene active_;
    int nextHandle_ = 2;
    int backgroundLoadFrames_ = 0;
    std::deque<std::shared_ptr<AsyncOperation>> queue_;
};

}  // namespace engine
