#pragma once
// Result of a nearest-point or ray query on the navigation mesh.
#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshHit {
    Vector3 position;      // nearest point, or where the ray stopped
    Vector3 normal;        // of the edge a ray hit; zero otherwise
    float distance = 0.0f; // from the query point
    bool hit = false;
};

}  // namespace engine
