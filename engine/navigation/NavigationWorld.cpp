/*
 * Keeps the built meshes, answers point, path and ray queries over them, and steps the registered
 * agents once per Navigation phase. Each mesh is paired with a query object built on its data.
 * CalculatePath and Raycast first pick a mesh through FindNearest and then work on that mesh
 * alone, while SamplePosition asks every mesh and keeps the closest hit. Agents are held by Ref,
 * so each use checks for null.
 */
#include "engine/navigation/NavigationWorld.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"

namespace engine {

NavigationWorld::NavigationWorld(World& world) : world_(world) {
    meshes_.reserve(8);
    agents_.reserve(64);
    world_.AddSystem(FramePhase::Navigation, this);
}

// Leaves the frame loop first, then clears the back pointer of each live agent, which would
// otherwise dangle once this object is gone.
NavigationWorld::~NavigationWorld() {
    world_.RemoveSystem(FramePhase::Navigation, this);
    for (Ref<NavMeshAgent>& ref : agents_)
        if (NavMeshAgent* a = ref.get()) a->world_ = nullptr;
}

int NavigationWorld::AddMesh(std::unique_ptr<NavMeshData> data) {
    if (!data) return 0;
    Mesh m;
    m.id = nextMeshId_++;
    // The query refers to the data object itself, not to the pointer holding it, so moving the
    // unique_ptr on the next line leaves the object at its address.
    m.query = std::make_unique<NavMeshQuery>(*data);
    m.data = std::move(data);
    meshes_.push_back(std::move(m));
    ++meshesAdded_;
    return meshes_.back().id;
}

std::unique_ptr<NavMeshData> NavigationWorld::RemoveMesh(int id) {
    auto it = std::find_if(meshes_.begin(), meshes_.end(), [id](const Mesh& m) { return m.id == id; });
    if (it == meshes_.end()) return nullptr;
    // Agents are told while the mesh and its query still exist; only afterwards is the entry taken
    // apart.
    for (Ref<NavMeshAgent>& ref : agents_)
        if (NavMeshAgent* a = ref.get()) a->OnMeshRemoved(id);
    // The data is moved out before the erase, so it outlives the query that was built on it and
    // can be handed back to the caller.
    std::unique_ptr<NavMeshData> data = std::move(it->data);
    meshes_.erase(it);
    return data;
}

NavMeshQuery* NavigationWorld::FindMesh(int id) {
    for (Mesh& m : meshes_)
        if (m.id == id) return m.query.get();
    return nullptr;
}

NavMeshLocation NavigationWorld::FindNearest(Vector3 p, Vector3 halfExtents, int& meshId) {
    NavMeshLocation best;
    float bestSqr = 0.0f;
    meshId = 0;
    for (Mesh& m : meshes_) {
        const NavMeshLocation at = m.query->FindNearest(p, halfExtents);
        if (!at.valid()) continue;
        const float sqr = (at.position - p).sqrMagnitude();
        // The strict comparison keeps the earlier mesh when two are equally near. bestSqr means
        // nothing until best is valid, hence the first test.
        if (!best.valid() || sqr < bestSqr) {
            best = at;
            bestSqr = sqr;
            meshId = m.id;
        }
    }
    return best;
}

bool NavigationWorld::SamplePosition(Vector3 p, float maxDistance, NavMeshHit& hit) {
    hit = NavMeshHit{};
    bool found = false;
    for (Mesh& m : meshes_) {
        NavMeshHit h;
        if (m.query->SamplePosition(p, maxDistance, h) && (!found || h.distance < hit.distance)) {
            hit = h;
            found = true;
        }
    }
    return found;
}

bool NavigationWorld::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    path.ClearCorners();
    int meshId = 0;
    if (!FindNearest(from, kQueryHalfExtents, meshId).valid()) return false;
    // Not null: the id was just taken from an entry of meshes_. The end point is looked up on this
    // same mesh, even if another mesh lies closer to it.
    NavMeshQuery* q = FindMesh(meshId);
    return q->CalculatePath(from, to, kQueryHalfExtents, path) != NavMeshPathStatus::PathInvalid;
}

bool NavigationWorld::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) {
    hit = NavMeshHit{};
    int meshId = 0;
    const NavMeshLocation start = FindNearest(from, kQueryHalfExtents, meshId);
    if (!start.valid()) {
        // No mesh under the start: stopped where it began.
        hit.position = from;
        hit.hit = true;
        return true;
    }
    return FindMesh(meshId)->Raycast(start, to, hit);
}

// Registering twice is harmless: a second entry would make the agent step twice in one frame.
void NavigationWorld::Register(NavMeshAgent& agent) {
    for (const Ref<NavMeshAgent>& ref : agents_)
        if (ref.get() == &agent) return;
    agents_.emplace_back(&agent);
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
    auto it = std::find_if(agents_.begin(), agents_.end(),
                           [&agent](const Ref<NavMeshAgent>& ref) { return ref.get() == &agent; });
    if (it != agents_.end()) agents_.erase(it);
    // Entries of destroyed agents read null; drop them while here.
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& ref) { return !ref; });
}

void NavigationWorld::Run(FramePhase phase) {
    if (phase != FramePhase::Navigation) return;
    const float dt = static_cast<float>(world_.clock().deltaTime());
    // Agents do not call out to game code, so the list holds still while they step.
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* a = agents_[i].get(); a != nullptr && a->isActiveAndEnabled()) a->Step(dt);
}

}  // namespace engine
