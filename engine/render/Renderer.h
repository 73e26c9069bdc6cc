#pragma once
// What makes an object visible: an enabled switch, world bounds and
// materials. Headless nothing is drawn; the state is kept for the game and
// tests.
//
// `isVisible()` is worked out when asked: true while the renderer is enabled,
// its object active, and its world bounds meet the view frustum of any
// enabled camera on an active object (Frustum: a box straddling a plane
// counts as in view).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
public:
    Renderer();

    bool enabled() const { return enabledSelf(); }
    void SetEnabled(bool enabled) { SetEnabledSelf(enabled); }

    // Bounds in the object's own space; a unit cube at the origin until set
    // (headless there is no mesh to measure).
    Bounds localBounds() const { return localBounds_; }
    void SetLocalBounds(const Bounds& b) { localBounds_ = b; }
    // The axis-aligned box around the local bounds placed by the transform.
    virtual Bounds bounds() const;

    bool isVisible() const;

    // The shared material of the first slot, or null.
    Material* sharedMaterial() const;
    const std::shared_ptr<Material>& sharedMaterialRef() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first slot's material, made on first
    // use (named "<name> (Instance)"); a default material when it had none.
    Material* material();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    // Own copies of every slot.
    const std::vector<std::shared_ptr<Material>>& materials();

private:
    void MakeInstance(std::size_t slot);

    Bounds localBounds_{Vector3::zero(), Vector3::one()};
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
};

}  // namespace engine
