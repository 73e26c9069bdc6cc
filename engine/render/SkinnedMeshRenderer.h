#pragma once
// Draws a mesh deformed by a skeleton (headless: state only).
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    Transform* rootBone() const { return rootBone_.get(); }
    void SetRootBone(Transform* bone) { rootBone_ = bone; }
    bool updateWhenOffscreen() const { return updateWhenOffscreen_; }
    void SetUpdateWhenOffscreen(bool on) { updateWhenOffscreen_ = on; }

private:
    Ref<Transform> rootBone_;
    bool updateWhenOffscreen_ = false;
};

}  // namespace engine
