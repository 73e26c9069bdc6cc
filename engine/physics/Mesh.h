#pragma once
// A triangle mesh as plain data: vertex positions and three indices per
// triangle. Front faces wind so that Cross(b - a, c - a) points outward.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace engine
