#pragma once
// A background scene load. It reaches progress 0.9 when loaded and holds
// there while allowSceneActivation is false; once allowed, the scene
// activates in the frame's scene-activation phase and isDone turns true.
#include <functional>
#include <string>

namespace engine {

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return isDone_; }
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    // Called once when done (set it before the load finishes).
    std::function<void(AsyncOperation&)> completed;

private:
    friend class SceneLoader;
    float progress_ = 0.0f;
    bool isDone_ = false;
    bool allowSceneActivation_ = true;
    int framesToLoad_ = 0;
    int framesTotal_ = 0;
    std::string sceneName_;
};

}  // namespace engine
