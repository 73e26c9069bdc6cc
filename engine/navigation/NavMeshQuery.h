#pragma once
// Queries on one built mesh: nearest point, path, ray, and the corridor steps agents walk by.
// Every buffer is made with the query, so no query allocates. Main thread only: calls share
// the scratch buffers.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavMeshData;

// Detour's polygon reference (32-bit in the library we link).
using NavPolyRef = std::uint32_t;

// A point on the mesh and the polygon it lies on.
struct NavMeshLocation {
    NavPolyRef polygon = 0;
    Vector3 position;
    bool valid() const { return polygon != 0; }
};

class NavMeshQuery {
public:
    static constexpr unsigned short kWalkableFlag = 1;  // area 0, "Walkable"
    static constexpr int kMaxPathPolygons = 512;
    static constexpr int kMaxSearchNodes = 4096;
    static constexpr int kMaxVisited = 32;

    explicit NavMeshQuery(const NavMeshData& data);
    ~NavMeshQuery();
    NavMeshQuery(const NavMeshQuery&) = delete;
    NavMeshQuery& operator=(const NavMeshQuery&) = delete;

    const NavMeshData& data() const { return *data_; }

    // Nearest mesh point within the box of the given half size around p.
    NavMeshLocation FindNearest(Vector3 p, Vector3 halfExtents) const;
    // Nearest mesh point within maxDistance of p.
    bool SamplePosition(Vector3 p, float maxDistance, NavMeshHit& hit) const;
    // Corners from the mesh point nearest `from` toward the one nearest `to` (both searched
    // within halfExtents). Partial when `to` is not reachable: it then ends at the reachable
    // point nearest it.
    NavMeshPathStatus CalculatePath(Vector3 from, Vector3 to, Vector3 halfExtents, NavMeshPath& path);
    // Walks the mesh surface from `from` toward `to`; true (with where and the edge normal) when
    // a mesh border stops it first.
    bool Raycast(NavMeshLocation from, Vector3 to, NavMeshHit& hit);

    // Polygon corridor from start to end into `corridor` (capacity kMaxPathPolygons); the
    // point it really ends at goes to endPoint.
    NavMeshPathStatus FindCorridor(NavMeshLocation start, NavMeshLocation end, std::vector<NavPolyRef>& corridor,
                                   Vector3& endPoint);
    // The straight-line corners of a corridor from start to end; returns how many (at most max).
    int StraightPath(Vector3 start, Vector3 end, const std::vector<NavPolyRef>& corridor, Vector3* corners, int max);
    // Moves along the surface from `from` toward `to`, blocked by mesh borders, with the height
    // taken from the mesh. When a corridor is given, its start is updated to where the move
    // went; false when it no longer begins at the result's polygon (then plan again).
    NavMeshLocation MoveAlongSurface(NavMeshLocation from, Vector3 to, std::vector<NavPolyRef>* corridor,
                                     bool& corridorValid);
    bool IsValid(NavPolyRef polygon) const;

private:
    const NavMeshData* data_;
    dtNavMeshQuery* query_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<NavPolyRef> polygons_;
    std::vector<float> straight_;
    std::vector<NavPolyRef> visited_;
};

}  // namespace engine
