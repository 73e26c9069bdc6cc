/*
 * Works out a renderer's world box, whether a camera sees it, and which materials it uses.
 * materials_ and instanced_ run in parallel, one flag per slot, so a change in the length of one
 * must be made to the other. Setting shared materials clears the flags; material() and materials()
 * go through MakeInstance(), which replaces a slot's material with an own copy once.
 */
#include "engine/render/Renderer.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRegistry.h"
#include "engine/render/Frustum.h"

namespace engine {

namespace {
// sharedMaterialRef() returns a reference, so the empty case needs an object that outlives the
// call.
const std::shared_ptr<Material> kNoMaterial;
}

Renderer::Renderer() = default;

Bounds Renderer::bounds() const {
    const Transform& t = transform();
    const Matrix4x4 m = Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
    Bounds out;
    out.center = m.MultiplyPoint3x4(localBounds_.center);
    const Vector3 e = localBounds_.extents;
    // Summing the absolute matrix terms covers all eight corners without visiting them. Extents of
    // (1, 1, 1) turned 45 degrees about y give x = 0.707 + 0.707 = 1.414.
    for (int row = 0; row < 3; ++row)
        out.extents[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    return out;
}

bool Renderer::isVisible() const {
    if (!enabled() || !gameObject().activeInHierarchy()) return false;
    CameraRegistry* cameras = gameObject().world().FindService<CameraRegistry>();
    if (cameras == nullptr) return false;
    // Worked out once, after the cheap checks, as an override may be costly: LineRenderer walks
    // all its points.
    const Bounds b = bounds();
    for (const Camera* c : cameras->cameras())
        if (c->enabled() && Frustum::TestPlanesAABB(c->projection().FrustumPlanes(), b)) return true;
    return false;
}

Material* Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }

const std::shared_ptr<Material>& Renderer::sharedMaterialRef() const {
    return materials_.empty() ? kNoMaterial : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instanced_.push_back(false);
        return;
    }
    // Only the first slot changes. Clearing its flag makes the next material() call clone again,
    // even if the material given was itself a copy.
    materials_.front() = std::move(material);
    instanced_.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

void Renderer::MakeInstance(std::size_t slot) {
    if (instanced_[slot]) return;
    // This refers to the slot itself, so after the assignment below it names the copy, not the
    // shared material.
    const std::shared_ptr<Material>& shared = materials_[slot];
    if (shared)
        materials_[slot] = shared->Clone(shared->name() + " (Instance)");
    else
        materials_[slot] = Material::Create("Default-Material (Instance)");
    instanced_[slot] = true;
}

Material* Renderer::material() {
    if (materials_.empty()) {
        // An empty slot gives MakeInstance() something to fill; finding null there, it creates the
        // default material.
        materials_.emplace_back();
        instanced_.push_back(false);
    }
    MakeInstance(0);
    return materials_.front().get();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) MakeInstance(i);
    return materials_;
}

}  // namespace engine
