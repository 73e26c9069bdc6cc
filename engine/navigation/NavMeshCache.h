#pragma once
// Built navigation meshes kept in files of a folder (the data folder), so that a level whose
// geometry and build settings have not changed comes up without building again.
//
// A file is found by a hash of everything the build reads (the triangles, every setting,
// the builder's and Detour's data versions) and holds that input in full, so a stale file
// is never mistaken for the mesh: it is used only when its input matches exactly, its
// checksum holds and every tile passes the checks Detour itself does not make (counts
// that fit the data, indices in range). A missing, stale or damaged file is rebuilt and
// written again (damage and staleness logged as warnings); a failed write is logged and
// the built mesh used all the same. Files are written atomically.
#include <memory>
#include <string>

#include "engine/navigation/NavMeshBuilder.h"

namespace engine {

class NavMeshCache {
public:
    // Files larger than this are not read.
    static constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;

    explicit NavMeshCache(std::string folder);

    // The stored mesh for exactly this input, or null.
    std::unique_ptr<NavMeshData> Load(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) const;
    // Keeps the mesh for this input; false (logged) when it could not be written.
    bool Store(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, const NavMeshData& mesh) const;
    // The stored mesh, else a fresh build that is then stored. Null only when the build fails.
    std::unique_ptr<NavMeshData> LoadOrBuild(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) const;

    // Where the mesh of this input is kept.
    std::string PathFor(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) const;
    // The mesh's tiles and parameters as bytes: equal for equal meshes.
    static std::string TileBytes(const NavMeshData& mesh);

private:
    std::string folder_;
};

}  // namespace engine
