// A navigation mesh cache file of any content in the place of a level's kept mesh. The
// cache either refuses it (the level is then built) or gives a mesh that can be queried
// safely: nearest points, paths, rays and moves along the surface.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzInput.h"
#include "NavMeshCacheInput.h"
#include "ScratchFolder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshQuery.h"

using namespace vellmark::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder folder;
    const CheckedLog log;
    const NavMeshCacheInput& level = CachedLevel();
    const engine::NavMeshGeometry geometry = level.soup.geometry();
    const engine::NavMeshCache cache(folder.path());
    const std::filesystem::path kept = cache.PathFor(geometry, level.settings);
    folder.Fresh(kept.filename().string(), Sealed(AsText(data, size)));

    std::unique_ptr<engine::NavMeshData> mesh = cache.Load(geometry, level.settings);
    if (!mesh) return 0;
    engine::NavMeshQuery query(*mesh);
    const engine::Vector3 extents(2, 4, 2);
    const engine::Vector3 points[] = {{-10, 0, -10}, {10, 0, 10}, {3, 1.2f, 2}, {-6, 0, 4}, {0, 0, 0}};
    engine::NavMeshPath path;
    engine::NavMeshHit hit;
    for (const engine::Vector3& from : points) {
        (void)query.SamplePosition(from, 3.0f, hit);
        const engine::NavMeshLocation start = query.FindNearest(from, extents);
        for (const engine::Vector3& to : points) {
            (void)query.CalculatePath(from, to, extents, path);
            if (!start.valid()) continue;
            (void)query.Raycast(start, to, hit);
            bool corridorValid = false;
            (void)query.MoveAlongSurface(start, to, nullptr, corridorValid);
        }
    }
    return 0;
}
