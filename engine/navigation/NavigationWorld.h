#pragma once
// A world's navigation: the meshes its surfaces have built and the agents walking on them.
// Made on first use (World::Service<NavigationWorld>()); it moves the agents in the frame's
// navigation phase. Each surface's mesh stands alone: a path never crosses from one to another,
// and a query uses the mesh nearest its start.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshQuery.h"

namespace engine {

class World;
class NavMeshAgent;

class NavigationWorld final : public System {
public:
    // Half size of the box searched around a query point for the mesh.
    static constexpr Vector3 kQueryHalfExtents{2.0f, 4.0f, 2.0f};

    explicit NavigationWorld(World& world);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // --- meshes ------------------------------------------------------------
    // Takes the mesh; returns its id (never 0, never reused).
    int AddMesh(std::unique_ptr<NavMeshData> data);
    // Agents on it leave the mesh (and look for another when one is added). Gives the mesh back
    // (null for an unknown id).
    std::unique_ptr<NavMeshData> RemoveMesh(int id);
    int meshCount() const { return static_cast<int>(meshes_.size()); }
    NavMeshQuery* FindMesh(int id);
    // Goes up whenever a mesh is added.
    int meshesAdded() const { return meshesAdded_; }

    // The nearest point on any mesh within the box; its mesh id goes to meshId.
    NavMeshLocation FindNearest(Vector3 p, Vector3 halfExtents, int& meshId);

    // --- queries over all meshes (NavMesh:: forwards here) ---------------------
    bool SamplePosition(Vector3 p, float maxDistance, NavMeshHit& hit);
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
    bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit);

    // --- agents ----------------------------------------------------------------
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);

    void Run(FramePhase phase) override;

private:
    struct Mesh {
        int id;
        std::unique_ptr<NavMeshData> data;
        std::unique_ptr<NavMeshQuery> query;
    };

    World& world_;
    std::vector<Mesh> meshes_;
    std::vector<Ref<NavMeshAgent>> agents_;
    int nextMeshId_ = 1;
    int meshesAdded_ = 0;
};

}  // namespace engine
