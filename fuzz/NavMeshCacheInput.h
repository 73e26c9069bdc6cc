#pragma once
// The one level the navigation mesh cache target keeps a mesh for, and the file's seal: a
// cache file ends with the hash of all before it, so the target fuzzes the body and seals it
// as the cache does, reaching the checks behind the checksum (a file made on purpose passes
// the checksum too).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/MethodId.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/TriangleSoup.h"

namespace vellmark::fuzz {

struct NavMeshCacheInput {
    engine::TriangleSoup soup;
    engine::NavMeshBuildSettings settings;
};

// A yard with a crate and a wall, built in 3 x 3 tiles.
inline const NavMeshCacheInput& CachedLevel() {
    static const NavMeshCacheInput input = [] {
        NavMeshCacheInput in;
        in.soup.AddBox({0, -0.5f, 0}, {24, 1, 24});
        in.soup.AddBox({3, 0.6f, 2}, {2, 1.2f, 2});
        in.soup.AddBox({-4, 1.5f, -3}, {1, 3, 10});
        in.settings.agentRadius = 0.4f;
        in.settings.cellSize = 0.3f;
        in.settings.tileSize = 32;
        return in;
    }();
    return input;
}

inline std::string Sealed(std::string_view body) {
    const std::uint64_t sum = engine::MethodId::Hash(body);
    std::string file(body);
    file.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    return file;
}

}  // namespace vellmark::fuzz
