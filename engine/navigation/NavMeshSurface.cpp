/*
 * Gathers walkable triangles from the scene, builds or loads a mesh from them and hands it to the
 * world's NavigationWorld while the surface is active. The mesh has one owner at a time: data_
 * while unpublished, the NavigationWorld while meshId_ is nonzero. Publish and Withdraw move it
 * between the two, so disabling and enabling again needs no rebuild.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshSourceMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/TriangleSoup.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

void AddSourceMesh(const NavMeshSourceMesh& source, TriangleSoup& out) {
    const Mesh& mesh = source.mesh();
    const Transform& t = source.transform();
    const Vector3 s = t.lossyScale();
    // A mirroring scale turns the faces inside out; swap two corners to keep them outward.
    const bool mirrored = s.x * s.y * s.z < 0.0f;
    // Rounded down to whole triangles: 8 indices give 6, and the last two are ignored.
    const std::size_t n = mesh.indices.size() / 3 * 3;
    for (std::size_t i = 0; i < n; i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) {
            // A bad index ends this mesh only; triangles already added stay in the soup.
            Debug::LogError("NavMeshSurface: \"" + source.gameObject().name() + "\" has a triangle index out of range");
            return;
        }
        const Vector3 pa = t.TransformPoint(mesh.vertices[a]);
        const Vector3 pb = t.TransformPoint(mesh.vertices[b]);
        const Vector3 pc = t.TransformPoint(mesh.vertices[c]);
        if (mirrored)
            out.AddTriangle(pa, pc, pb);
        else
            out.AddTriangle(pa, pb, pc);
    }
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::CollectSources(TriangleSoup& out) const {
    const bool meshes = useGeometry_ != NavMeshCollectGeometry::PhysicsColliders;
    const bool colliders = useGeometry_ != NavMeshCollectGeometry::SourceMeshes;
    std::vector<Collider*> found;
    auto visit = [&](const GameObject& go) {
        if (!go.activeInHierarchy() || !layerMask_.Contains(go.layer())) return;
        if (meshes)
            if (const NavMeshSourceMesh* m = go.GetComponent<NavMeshSourceMesh>()) AddSourceMesh(*m, out);
        if (colliders) {
            go.GetComponents<Collider>(found);
            // Only solid colliders without a rigidbody count, since a body that moves would leave
            // its shape baked into the mesh.
            for (const Collider* c : found)
                if (c->enabled() && !c->isTrigger() && c->attachedRigidbody() == nullptr)
                    c->AppendWorldTriangles(out.vertices(), out.indices());
        }
    };
    if (collectObjects_ == CollectObjects::All) {
        gameObject().world().ForEachGameObject([&](GameObject& go) { visit(go); });
        return;
    }
    // Depth-first walk from this object. Filtering happens in visit, so the children of an object
    // on an excluded layer are still considered.
    std::vector<const Transform*> stack{&transform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        visit(t->gameObject());
        // Pushed in reverse so that children are popped in their own order. An unchanged hierarchy
        // then yields its triangles in the same sequence, which matters because the cache compares
        // its input exactly.
        for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
    }
}

// A failed build returns before Withdraw, so the previous mesh stays in use.
bool NavMeshSurface::BuildNavMesh() {
    TriangleSoup soup;
    CollectSources(soup);
    if (soup.triangleCount() == 0) {
        Debug::LogError("NavMeshSurface: \"" + gameObject().name() + "\" found no walkable geometry to build from");
        return false;
    }
    std::unique_ptr<NavMeshData> built = cacheFolder_.empty()
                                             ? NavMeshBuilder::Build(soup.geometry(), settings_)
                                             : NavMeshCache(cacheFolder_).LoadOrBuild(soup.geometry(), settings_);
    if (!built) {
        Debug::LogError("NavMeshSurface: \"" + gameObject().name() + "\" could not build its navigation mesh");
        return false;
    }
    // Must come before the assignment: it moves the old mesh back into data_, which would
    // overwrite the new one, and it clears meshId_, without which Publish would do nothing.
    Withdraw();
    data_ = std::move(built);
    if (isActiveAndEnabled()) Publish();
    return true;
}

void NavMeshSurface::RemoveData() {
    // Withdraw refills data_, so the reset has to follow it.
    Withdraw();
    data_.reset();
}

// Looks in both places the mesh can be. The pointer is borrowed and must not be kept across a
// rebuild or RemoveData.
const NavMeshData* NavMeshSurface::navMeshData() const {
    if (data_) return data_.get();
    if (meshId_ == 0) return nullptr;
    NavigationWorld* nav = gameObject().world().FindService<NavigationWorld>();
    NavMeshQuery* q = nav != nullptr ? nav->FindMesh(meshId_) : nullptr;
    return q != nullptr ? &q->data() : nullptr;
}

void NavMeshSurface::Publish() {
    // Does nothing without a mesh or when one is already published, so repeated calls are
    // harmless.
    if (!data_ || meshId_ != 0) return;
    meshId_ = gameObject().world().Service<NavigationWorld>().AddMesh(std::move(data_));
}

void NavMeshSurface::Withdraw() {
    if (meshId_ == 0) return;
    if (NavigationWorld* nav = gameObject().world().FindService<NavigationWorld>()) data_ = nav->RemoveMesh(meshId_);
    meshId_ = 0;
}

void NavMeshSurface::OnEnable() { Publish(); }
void NavMeshSurface::OnDisable() { Withdraw(); }
void NavMeshSurface::OnDestroy() { RemoveData(); }

}  // namespace engine
