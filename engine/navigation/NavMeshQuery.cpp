/*
 * Runs Detour queries on one mesh and turns their status codes and float arrays into the engine's
 * types. FindNearest snaps a free point to a polygon, and the location it returns feeds the
 * corridor, ray and move queries. A corridor from FindCorridor goes to StraightPath for corners
 * and to MoveAlongSurface, which updates its start after a move; CalculatePath goes from points to
 * corners in one call. Results pass through shared scratch buffers, so each method copies out what
 * it needs before returning.
 */
#include "engine/navigation/NavMeshQuery.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <type_traits>

#include "engine/navigation/NavMeshData.h"
#include "engine/platform/Log.h"

namespace engine {

// Reference buffers are handed to Detour by pointer without conversion, so a 64-bit reference
// build must stop here.
static_assert(std::is_same_v<dtPolyRef, NavPolyRef>, "Detour built with another polygon reference size");

namespace {

// Detour reads and writes points as three consecutive floats, so this relies on x, y and z lying
// next to each other in Vector3.
const float* F(const Vector3& v) { return &v.x; }
float* F(Vector3& v) { return &v.x; }

// The corridor's start moved over `visited` (oldest first): the corridor now begins with the
// visited polygons after the last one it shares with them. False when they share none.
bool MergeStartMoved(std::vector<NavPolyRef>& corridor, const NavPolyRef* visited, int visitedCount) {
    // Both scans run from the back, so the match is the furthest corridor polygon the move touched
    // and everything before it is dropped. With corridor A B C D and visited A B X, the match is
    // B, and the result is X B C D.
    int sharedInCorridor = -1;
    int sharedInVisited = -1;
    for (int i = static_cast<int>(corridor.size()) - 1; i >= 0 && sharedInCorridor < 0; --i) {
        for (int j = visitedCount - 1; j >= 0; --j) {
            if (corridor[static_cast<std::size_t>(i)] == visited[j]) {
                sharedInCorridor = i;
                sharedInVisited = j;
                break;
            }
        }
    }
    if (sharedInCorridor < 0) return false;
    // New start: from the polygon reached back to the shared one (visited is a chain of
    // neighbours, oldest first), then the rest of the old corridor.
    const int prefix = visitedCount - sharedInVisited;
    // When prefix and tail together exceed the capacity, the far end of the corridor is cut, never
    // the part next to the mover.
    const std::size_t capacity = static_cast<std::size_t>(NavMeshQuery::kMaxPathPolygons);
    std::size_t keepFrom = static_cast<std::size_t>(sharedInCorridor) + 1;
    std::size_t keep = corridor.size() - keepFrom;
    if (static_cast<std::size_t>(prefix) + keep > capacity) keep = capacity - static_cast<std::size_t>(prefix);
    // The tail must move before the prefix is written, or the prefix could overwrite it. Growing
    // resizes first to make room and moves from the back; shrinking moves first and resizes
    // afterwards. Corridor A B with visited A X Y gives prefix 3, keepFrom 1 and shift 2, ending
    // as Y X A B.
    const int shift = prefix - static_cast<int>(keepFrom);
    if (shift > 0) {
        corridor.resize(static_cast<std::size_t>(prefix) + keep);
        std::move_backward(corridor.begin() + static_cast<std::ptrdiff_t>(keepFrom),
                           corridor.begin() + static_cast<std::ptrdiff_t>(keepFrom + keep), corridor.end());
    } else if (shift < 0) {
        std::move(corridor.begin() + static_cast<std::ptrdiff_t>(keepFrom),
                  corridor.begin() + static_cast<std::ptrdiff_t>(keepFrom + keep),
                  corridor.begin() + prefix);
        corridor.resize(static_cast<std::size_t>(prefix) + keep);
    } else {
        corridor.resize(static_cast<std::size_t>(prefix) + keep);
    }
    for (int i = 0; i < prefix; ++i) corridor[static_cast<std::size_t>(i)] = visited[visitedCount - 1 - i];
    return true;
}

}  // namespace

// Keeps only a pointer to the data, which must outlive this query.
NavMeshQuery::NavMeshQuery(const NavMeshData& data)
    : data_(&data), query_(dtAllocNavMeshQuery()), filter_(std::make_unique<dtQueryFilter>()) {
    if (query_ == nullptr || dtStatusFailed(query_->init(&data.mesh(), kMaxSearchNodes))) {
        // Only fails on out-of-memory; the queries below then find nothing.
        Debug::LogError("NavMeshQuery: could not initialise the query");
        dtFreeNavMeshQuery(query_);
        query_ = nullptr;
    }
    // Detour skips polygons that have none of the included flag bits, so a polygon without this
    // bit is invisible to the searches here.
    filter_->setIncludeFlags(kWalkableFlag);
    // Sized rather than reserved, because Detour writes straight into the storage through data().
    polygons_.resize(kMaxPathPolygons);
    straight_.resize(static_cast<std::size_t>(NavMeshPath::kMaxCorners) * 3);
    visited_.resize(kMaxVisited);
}

NavMeshQuery::~NavMeshQuery() { dtFreeNavMeshQuery(query_); }

// Asks the mesh rather than query_, so it still works when the query failed to initialise.
bool NavMeshQuery::IsValid(NavPolyRef polygon) const {
    return polygon != 0 && data_->mesh().isValidPolyRef(polygon);
}

NavMeshLocation NavMeshQuery::FindNearest(Vector3 p, Vector3 halfExtents) const {
    NavMeshLocation out;
    if (query_ == nullptr) return out;
    dtPolyRef ref = 0;
    Vector3 nearest;
    // Detour reports success with a zero reference when the box holds no polygon, so the status
    // alone is not enough.
    if (dtStatusFailed(query_->findNearestPoly(F(p), F(halfExtents), filter_.get(), &ref, F(nearest))) || ref == 0)
        return out;
    out.polygon = ref;
    out.position = nearest;
    return out;
}

bool NavMeshQuery::SamplePosition(Vector3 p, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) return false;
    NavMeshLocation at = FindNearest(p, Vector3(maxDistance, maxDistance, maxDistance));
    if (!at.valid()) return false;
    const float distance = Vector3::Distance(p, at.position);
    // The search box reaches further than the sphere at its corners: with maxDistance 1, a point
    // offset by 0.9 on each axis is about 1.56 away and is rejected here.
    if (distance > maxDistance) return false;
    hit.position = at.position;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

NavMeshPathStatus NavMeshQuery::FindCorridor(NavMeshLocation start, NavMeshLocation end,
                                             std::vector<NavPolyRef>& corridor, Vector3& endPoint) {
    // On PathInvalid the corridor stays empty and endPoint is not written, so callers must check
    // the status before using it.
    corridor.clear();
    if (query_ == nullptr || !start.valid() || !end.valid()) return NavMeshPathStatus::PathInvalid;
    int count = 0;
    const dtStatus status = query_->findPath(start.polygon, end.polygon, F(start.position), F(end.position),
                                             filter_.get(), polygons_.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return NavMeshPathStatus::PathInvalid;
    corridor.assign(polygons_.begin(), polygons_.begin() + count);
    // Detour still reports success for a partial path, so the last polygon decides. It also
    // differs from the target's when the path outgrows the polygon buffer or the search runs out
    // of nodes.
    const bool complete = polygons_[static_cast<std::size_t>(count) - 1] == end.polygon;
    endPoint = end.position;
    if (!complete) {
        // Stop at the point of the last reachable polygon nearest the target.
        Vector3 closest;
        if (dtStatusSucceed(query_->closestPointOnPoly(corridor.back(), F(end.position), F(closest), nullptr)))
            endPoint = closest;
    }
    return complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

int NavMeshQuery::StraightPath(Vector3 start, Vector3 end, const std::vector<NavPolyRef>& corridor, Vector3* corners,
                               int max) {
    if (query_ == nullptr || corridor.empty() || max <= 0) return 0;
    // straight_ holds kMaxCorners points, so a larger request is capped; corners must have room
    // for max entries.
    max = std::min(max, NavMeshPath::kMaxCorners);
    int count = 0;
    const dtStatus status = query_->findStraightPath(F(start), F(end), corridor.data(), static_cast<int>(corridor.size()),
                                                     straight_.data(), nullptr, nullptr, &count, max);
    if (dtStatusFailed(status)) return 0;
    for (int i = 0; i < count; ++i) {
        const float* v = &straight_[static_cast<std::size_t>(i) * 3];
        corners[i] = Vector3(v[0], v[1], v[2]);
    }
    return count;
}

NavMeshPathStatus NavMeshQuery::CalculatePath(Vector3 from, Vector3 to, Vector3 halfExtents, NavMeshPath& path) {
    // Clearing also sets PathInvalid, so each early return below leaves an empty, invalid path.
    path.ClearCorners();
    const NavMeshLocation start = FindNearest(from, halfExtents);
    const NavMeshLocation end = FindNearest(to, halfExtents);
    if (!start.valid() || !end.valid()) return NavMeshPathStatus::PathInvalid;
    int count = 0;
    const dtStatus status = query_->findPath(start.polygon, end.polygon, F(start.position), F(end.position),
                                             filter_.get(), polygons_.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return NavMeshPathStatus::PathInvalid;
    const bool complete = polygons_[static_cast<std::size_t>(count) - 1] == end.polygon;
    Vector3 endPoint = end.position;
    // endPoint already holds the target position, which stays in use if this call fails.
    if (!complete) query_->closestPointOnPoly(polygons_[static_cast<std::size_t>(count) - 1], F(end.position), F(endPoint), nullptr);
    int corners = 0;
    if (dtStatusFailed(query_->findStraightPath(F(start.position), F(endPoint), polygons_.data(), count, straight_.data(),
                                                nullptr, nullptr, &corners, NavMeshPath::kMaxCorners)) ||
        corners == 0)
        return NavMeshPathStatus::PathInvalid;
    for (int i = 0; i < corners; ++i) {
        const float* v = &straight_[static_cast<std::size_t>(i) * 3];
        path.corners_.emplace_back(v[0], v[1], v[2]);
    }
    path.status_ = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return path.status_;
}

bool NavMeshQuery::Raycast(NavMeshLocation from, Vector3 to, NavMeshHit& hit) {
    hit = NavMeshHit{};
    if (query_ == nullptr || !from.valid()) return false;
    float t = 0.0f;
    Vector3 normal;
    int count = 0;
    if (dtStatusFailed(query_->raycast(from.polygon, F(from.position), F(to), filter_.get(), &t, F(normal),
                                       polygons_.data(), &count, kMaxPathPolygons)))
        return false;
    // Detour sets t to FLT_MAX when the ray reaches its end unhindered. A wall at t = 0.25 on a
    // ray from x = 0 to x = 10 gives x = 2.5.
    const bool blocked = t <= 1.0f;
    Vector3 end = blocked ? Vector3::LerpUnclamped(from.position, to, t) : to;
    // The ray is traced in the horizontal plane, so the height comes from the last polygon
    // crossed; if that lookup fails, the interpolated height stays.
    if (count > 0) {
        float h = end.y;
        if (dtStatusSucceed(query_->getPolyHeight(polygons_[static_cast<std::size_t>(count) - 1], F(end), &h))) end.y = h;
    }
    hit.position = end;
    hit.normal = blocked ? normal : Vector3::zero();
    hit.distance = Vector3::Distance(from.position, end);
    // An unblocked ray still fills position and distance, whereas an invalid start or failed query
    // leaves the hit at its defaults; both return false.
    hit.hit = blocked;
    return blocked;
}

NavMeshLocation NavMeshQuery::MoveAlongSurface(NavMeshLocation from, Vector3 to, std::vector<NavPolyRef>* corridor,
                                               bool& corridorValid) {
    // Stays false on failure, where `from` comes back unmoved, and also when no corridor was
    // given.
    corridorValid = false;
    if (query_ == nullptr || !from.valid()) return from;
    Vector3 result;
    int visitedCount = 0;
    if (dtStatusFailed(query_->moveAlongSurface(from.polygon, F(from.position), F(to), filter_.get(), F(result),
                                                visited_.data(), &visitedCount, kMaxVisited)) ||
        visitedCount == 0)
        return from;
    NavMeshLocation out;
    out.polygon = visited_[static_cast<std::size_t>(visitedCount) - 1];
    out.position = result;
    // Detour does not project the moved point onto the surface, so its height is looked up
    // separately.
    float h = result.y;
    if (dtStatusSucceed(query_->getPolyHeight(out.polygon, F(result), &h))) out.position.y = h;
    if (corridor != nullptr) corridorValid = MergeStartMoved(*corridor, visited_.data(), visitedCount);
    return out;
}

}  // namespace engine
