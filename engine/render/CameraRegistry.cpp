/*
 * Keeps raw pointers to the enabled cameras and finds the main one lazily, caching the answer for
 * one frame.
 */
#include "engine/render/CameraRegistry.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

void CameraRegistry::Add(Camera& camera) {
    // Adding a camera twice keeps its first place in the order.
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
    mainValid_ = false;
}

void CameraRegistry::Remove(Camera& camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
    // Also keeps main from returning a cached pointer to the removed camera.
    mainValid_ = false;
}

Camera* CameraRegistry::main() {
    const std::uint64_t frame = world_.frameSerial();
    // The flag is separate from main_ because a null result is cached too.
    if (mainValid_ && mainFrame_ == frame) return main_;
    main_ = nullptr;
    for (Camera* c : cameras_) {
        if (c->CompareTag(Camera::kMainCameraTag)) {
            main_ = c;
            break;
        }
    }
    mainFrame_ = frame;
    mainValid_ = true;
    return main_;
}

}  // namespace engine
