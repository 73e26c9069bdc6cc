#pragma once
// A path as the corners of its straight line through the mesh, start and end included. Its
// storage is made once: filling it again never allocates.
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  // reaches the target
    PathPartial,   // ends at the reachable point nearest the target
    PathInvalid,   // no path
};

class NavMeshPath {
public:
    static constexpr int kMaxCorners = 256;

    NavMeshPath() { corners_.reserve(kMaxCorners); }

    std::span<const Vector3> corners() const { return corners_; }
    int cornerCount() const { return static_cast<int>(corners_.size()); }
    NavMeshPathStatus status() const { return status_; }
    // Sum of the corner-to-corner distances.
    float Length() const;

    void ClearCorners() {
        corners_.clear();
        status_ = NavMeshPathStatus::PathInvalid;
    }

private:
    friend class NavMeshQuery;
    std::vector<Vector3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace engine
