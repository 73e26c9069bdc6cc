/*
 * Queues scene loads and carries them out in order, one RunActivation per frame. Queue stores only
 * the scene's name, and Activate looks it up again when its turn comes. Activate then unloads the
 * old objects, makes the new scene active and runs its builder with callbacks held.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

SceneLoader::SceneLoader(World& world) : world_(world) {
    active_.handle = 1;  // objects made before any load belong to this untitled scene
}

Scene SceneLoader::SceneOf(int handle) const {
    if (handle == active_.handle) return active_;
    if (handle == kDontDestroyOnLoadHandle) return Scene{kDontDestroyOnLoadHandle, -1, "DontDestroyOnLoad"};
    return Scene{handle, -1, ""};
}

std::shared_ptr<AsyncOperation> SceneLoader::Queue(std::string_view sceneName, bool background) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_.assign(sceneName);
    // The frame count is fixed here, so changing the setting later does not touch loads already
    // queued.
    op->framesToLoad_ = background ? backgroundLoadFrames_ : 0;
    op->framesTotal_ = op->framesToLoad_;
    queue_.push_back(op);
    return op;
}

void SceneLoader::RunActivation() {
    // Loads run one after another: a held one keeps later ones waiting. A load
    // asked for by a scene being built waits for the next frame.
    for (std::size_t n = queue_.size(); n > 0 && !queue_.empty(); --n) {
        std::shared_ptr<AsyncOperation> op = queue_.front();
        if (op->framesToLoad_ > 0) {
            --op->framesToLoad_;
            const int done = op->framesTotal_ - op->framesToLoad_;
            // The extra 1 keeps progress below 0.9 while frames remain: a load of 2 frames shows
            // 0.3, then 0.6, and reaches 0.9 on the third run.
            op->progress_ = 0.9f * static_cast<float>(done) / static_cast<float>(op->framesTotal_ + 1);
            return;
        }
        op->progress_ = 0.9f;
        if (!op->allowSceneActivation_) return;
        // Popped before the builder runs; the local pointer keeps the operation alive.
        queue_.pop_front();
        Activate(op->sceneName_);
        op->progress_ = 1.0f;
        op->isDone_ = true;
        if (op->completed) InvokeGuarded(nullptr, "AsyncOperation.completed", [&] { op->completed(*op); });
    }
}

void SceneLoader::Activate(const std::string& sceneName) {
    const int index = SceneRegistry::FindByName(sceneName);
    if (index < 0) {
        Debug::LogError("SceneManager: scene '" + sceneName + "' was unregistered before it could load");
        return;
    }
    // Copy: a builder may register scenes.
    SceneRegistry::Entry entry = SceneRegistry::Entries()[static_cast<std::size_t>(index)];
    const int incoming = nextHandle_++;
    world_.UnloadSceneObjects(incoming);
    // Set after the old objects are unloaded but before the builder runs, so a builder asking for
    // the active scene gets the new one.
    active_ = Scene{incoming, entry.buildIndex, entry.name};
    world_.HoldCallbacks();
    InvokeGuarded(nullptr, "building scene", entry.name, [&] { entry.builder(); });
    world_.ReleaseCallbacks();
    if (sceneLoaded) InvokeGuarded(nullptr, "sceneLoaded", [&] { sceneLoaded(active_); });
}

}  // namespace engine
