#pragma once
// Builds a navigation mesh at run time from the walkable geometry it collects: static
// colliders (enabled, not triggers, without a rigid body) and marked meshes
// (NavMeshSourceMesh) on objects in its layer mask, active and enabled. The mesh is used
// while the surface is enabled and active, and goes with it when it is destroyed.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class TriangleSoup;

enum class CollectObjects {
    Children,  // the surface's object and everything under it
    All,       // every object of the world
};

enum class NavMeshCollectGeometry {
    PhysicsColliders,
    SourceMeshes,
    Both,
};

class NavMeshSurface final : public Behaviour {
public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    NavMeshBuildSettings& buildSettings() { return settings_; }
    const NavMeshBuildSettings& buildSettings() const { return settings_; }
    void SetBuildSettings(const NavMeshBuildSettings& settings) { settings_ = settings; }
    LayerMask layerMask() const { return layerMask_; }
    void SetLayerMask(LayerMask mask) { layerMask_ = mask; }
    CollectObjects collectObjects() const { return collectObjects_; }
    void SetCollectObjects(CollectObjects c) { collectObjects_ = c; }
    NavMeshCollectGeometry useGeometry() const { return useGeometry_; }
    void SetUseGeometry(NavMeshCollectGeometry g) { useGeometry_ = g; }
    // A folder where built meshes are kept and found again (NavMeshCache); empty, the
    // default: every build starts from nothing.
    const std::string& cacheFolder() const { return cacheFolder_; }
    void SetCacheFolder(std::string folder) { cacheFolder_ = std::move(folder); }

    // Collects, builds (or finds the mesh kept for the same input in the cache folder) and
    // puts the new mesh in place of the old one. On failure (logged) the old mesh stays and
    // false is returned.
    bool BuildNavMesh();
    // Drops the mesh; queries and agents no longer find it.
    void RemoveData();
    // The built mesh, or null.
    const NavMeshData* navMeshData() const;
    // Gathers the triangles BuildNavMesh would use, in world space.
    void CollectSources(TriangleSoup& out) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Publish();
    void Withdraw();

    NavMeshBuildSettings settings_;
    LayerMask layerMask_ = LayerMask::Everything();
    CollectObjects collectObjects_ = CollectObjects::Children;
    NavMeshCollectGeometry useGeometry_ = NavMeshCollectGeometry::Both;
    std::string cacheFolder_;
    // Held here while not published (disabled), in the world's navigation while published.
    std::unique_ptr<NavMeshData> data_;
    int meshId_ = 0;
};

}  // namespace engine
