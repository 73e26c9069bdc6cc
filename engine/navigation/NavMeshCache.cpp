#include "engine/navigation/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <type_traits>

#include "engine/core/MethodId.h"
#include "engine/platform/Log.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

constexpr std::uint32_t kMagic = 0x434d4e56u;  // "VNMC" in a little-endian file
// Goes up whenever the builder makes a different mesh from the same input, or the file changes.
constexpr std::uint32_t kFormat = 1;

template <class T>
void Put(std::string& out, const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char*>(&v), sizeof(T));
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <class T>
    bool Get(T& v) {
        if (bytes_.size() - at_ < sizeof(T)) return false;
        std::memcpy(&v, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool Take(std::size_t n, std::string_view& out) {
        if (bytes_.size() - at_ < n) return false;
        out = bytes_.substr(at_, n);
        at_ += n;
        return true;
    }
    bool done() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Everything the build reads, as bytes.
std::string Key(const NavMeshGeometry& g, const NavMeshBuildSettings& s) {
    std::string key;
    key.reserve(64 + g.vertices.size() * sizeof(Vector3) + g.indices.size() * sizeof(int));
    Put(key, kFormat);
    Put(key, static_cast<std::int32_t>(DT_NAVMESH_VERSION));
    for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight,
                    s.maxSimplificationError, s.detailSampleDistance, s.detailSampleMaxError})
        Put(key, f);
    for (int i : {s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxVertsPerPoly, s.tileSize,
                  static_cast<int>(s.partition)})
        Put(key, static_cast<std::int32_t>(i));
    Put(key, static_cast<std::uint64_t>(g.vertices.size()));
    for (const Vector3& v : g.vertices) {
        Put(key, v.x);
        Put(key, v.y);
        Put(key, v.z);
    }
    Put(key, static_cast<std::uint64_t>(g.indices.size()));
    for (int i : g.indices) Put(key, static_cast<std::int32_t>(i));
    return key;
}

std::uint64_t Hash(std::string_view bytes) { return MethodId::Hash(bytes); }

constexpr std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// No level lies a thousand kilometres out; beyond that, Detour's squared distances overflow
// to infinity and its nearest-point search keeps no point at all (and reads through null).
constexpr float kFarthest = 1.0e6f;
bool Near(float f) { return std::fabs(f) <= kFarthest; }  // false for NaN too

struct PlanePoint {
    double x, z;
};

// Which side of the edge a -> b the point p lies on, as Detour's polygon tests read it:
// at or above 0 inside, below 0 outside.
double Side(PlanePoint a, PlanePoint b, PlanePoint p) { return (b.z - a.z) * (p.x - a.x) - (b.x - a.x) * (p.z - a.z); }

// The geometry Detour's walks across a mesh rely on and never check: each polygon convex
// and wound as Detour winds them (every corner on the inner side of every edge), each
// neighbour in the tile sharing the edge (its two vertices, the other way round) and naming
// this polygon back, each link to the next tile on an edge that lies on the tile's border
// at the side it names, facing out. A ray steps from a polygon to the neighbour across the
// edge it leaves by; with this it always steps forward, else it can step back and forth
// without end. Vertices lie within the tile's bounds, give or take a cell.
bool SoundPolygons(const dtMeshHeader& h, const float* vertexData, const char* polyData) {
    const auto point = [&](int v) {
        float xz[3];
        std::memcpy(xz, vertexData + 3 * static_cast<std::size_t>(v), sizeof xz);
        return PlanePoint{xz[0], xz[2]};
    };
    const auto poly = [&](int i) {
        dtPoly p;
        std::memcpy(&p, polyData + static_cast<std::size_t>(i) * sizeof(dtPoly), sizeof p);
        return p;
    };
    const double cell = 1.0 / static_cast<double>(h.bvQuantFactor);
    const double reach = std::max({std::fabs(h.bmin[0]), std::fabs(h.bmin[2]), std::fabs(h.bmax[0]), std::fabs(h.bmax[2])});
    // Vertices are floats: corners that lie on one line may come out a rounding off it.
    const double rounding = 8.0 * static_cast<double>(FLT_EPSILON) * (reach + 1.0);
    const double slack = cell + rounding;
    for (int v = 0; v < h.vertCount; ++v) {
        const PlanePoint q = point(v);
        if (q.x < h.bmin[0] - slack || q.x > h.bmax[0] + slack || q.z < h.bmin[2] - slack || q.z > h.bmax[2] + slack)
            return false;
    }
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly p = poly(i);
        const int n = p.vertCount;
        for (int k = 0; k < n; ++k)
            for (int m = k + 1; m < n; ++m)
                if (p.verts[k] == p.verts[m]) return false;
        for (int k = 0; k < n; ++k) {
            const PlanePoint a = point(p.verts[k]), b = point(p.verts[(k + 1) % n]);
            // Lengths measured along the axes: no root, and never shorter than the true ones.
            const double length = std::fabs(b.x - a.x) + std::fabs(b.z - a.z);
            for (int m = 0; m < n; ++m) {
                const PlanePoint c = point(p.verts[m]);
                const double reachOfC = std::fabs(c.x - a.x) + std::fabs(c.z - a.z);
                if (Side(a, b, c) < -(length + reachOfC) * rounding) return false;
            }
            const unsigned short nei = p.neis[k];
            if (nei == 0) continue;
            if ((nei & DT_EXT_LINK) == 0) {
                const int j = nei - 1;
                if (j == i) return false;
                const dtPoly q = poly(j);
                bool named = false;
                for (int m = 0; m < q.vertCount && !named; ++m)
                    named = q.verts[m] == p.verts[(k + 1) % n] && q.verts[(m + 1) % q.vertCount] == p.verts[k] &&
                            q.neis[m] == i + 1;
                if (!named) return false;
                continue;
            }
            // Sides as Detour numbers them: 0 towards +x, 2 towards +z, 4 towards -x, 6 towards -z.
            // The edge lies on that border, and the polygon on this side of it.
            bool onBorder = false;
            switch (nei & 0xff) {
                case 0: onBorder = a.x == b.x && b.z < a.z && std::fabs(a.x - h.bmax[0]) <= slack; break;
                case 2: onBorder = a.z == b.z && b.x > a.x && std::fabs(a.z - h.bmax[2]) <= slack; break;
                case 4: onBorder = a.x == b.x && b.z > a.z && std::fabs(a.x - h.bmin[0]) <= slack; break;
                case 6: onBorder = a.z == b.z && b.x < a.x && std::fabs(a.z - h.bmin[2]) <= slack; break;
                default: break;
            }
            if (!onBorder) return false;
        }
    }
    return true;
}

// The checks Detour leaves to whoever made the data: the sections fit the size exactly,
// every index stays inside its array, and the polygons are sound (above). A tile that
// fails is never handed to Detour.
bool ValidTile(std::string_view bytes) {
    if (bytes.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    for (int n : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                  h.bvNodeCount})
        if (n < 0 || n > (1 << 22)) return false;
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount) return false;
    if (h.x < 0 || h.y < 0 || h.x > 0xffff || h.y > 0xffff || h.layer != 0) return false;
    for (float f : {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor})
        if (!std::isfinite(f)) return false;
    for (float f : {h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2]})
        if (!Near(f)) return false;
    if (!(h.bvQuantFactor > 0.0f) || !(h.bmin[0] <= h.bmax[0]) || !(h.bmin[2] <= h.bmax[2])) return false;
    const auto n = [](int count, std::size_t each) { return Align4(static_cast<std::size_t>(count) * each); };
    const std::size_t header = Align4(sizeof(dtMeshHeader));
    const std::size_t verts = n(h.vertCount, 3 * sizeof(float));
    const std::size_t polys = n(h.polyCount, sizeof(dtPoly));
    const std::size_t links = n(h.maxLinkCount, sizeof(dtLink));
    const std::size_t details = n(h.detailMeshCount, sizeof(dtPolyDetail));
    const std::size_t detailVerts = n(h.detailVertCount, 3 * sizeof(float));
    const std::size_t detailTris = n(h.detailTriCount, 4);
    const std::size_t bv = n(h.bvNodeCount, sizeof(dtBVNode));
    if (header + verts + polys + links + details + detailVerts + detailTris + bv != bytes.size()) return false;

    const char* at = bytes.data() + header;
    const float* vertexData = reinterpret_cast<const float*>(at);
    at += verts;
    const char* polyData = at;
    at += polys + links;
    const char* detailData = at;
    at += details;
    const float* detailVertexData = reinterpret_cast<const float*>(at);
    at += detailVerts;
    const unsigned char* triData = reinterpret_cast<const unsigned char*>(at);
    at += detailTris;
    const char* bvData = at;

    for (int i = 0; i < 3 * h.vertCount; ++i) {
        float f;
        std::memcpy(&f, vertexData + i, sizeof f);
        if (!Near(f)) return false;
    }
    for (int i = 0; i < 3 * h.detailVertCount; ++i) {
        float f;
        std::memcpy(&f, detailVertexData + i, sizeof f);
        if (!Near(f)) return false;
    }
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly p;
        std::memcpy(&p, polyData + static_cast<std::size_t>(i) * sizeof(dtPoly), sizeof p);
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND) return false;
        for (int k = 0; k < p.vertCount; ++k) {
            if (p.verts[k] >= h.vertCount) return false;
            const unsigned short nei = p.neis[k];
            if ((nei & DT_EXT_LINK) != 0 ? (nei & 0xff) > 7 : nei > h.polyCount) return false;
        }
        dtPolyDetail d;
        std::memcpy(&d, detailData + static_cast<std::size_t>(i) * sizeof(dtPolyDetail), sizeof d);
        // Detour's nearest-point search reads through a pointer only a triangle sets.
        if (d.triCount == 0) return false;
        if (static_cast<std::uint64_t>(d.vertBase) + d.vertCount > static_cast<std::uint64_t>(h.detailVertCount) ||
            static_cast<std::uint64_t>(d.triBase) + d.triCount > static_cast<std::uint64_t>(h.detailTriCount))
            return false;
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = triData + (static_cast<std::size_t>(d.triBase) + t) * 4;
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= p.vertCount + d.vertCount) return false;
            // Three corners: Detour's nearest-point search walks a triangle's edges between
            // distinct corners only, and keeps no point from one that repeats a corner.
            if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) return false;
        }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode node;
        std::memcpy(&node, bvData + static_cast<std::size_t>(i) * sizeof(dtBVNode), sizeof node);
        // A leaf names its polygon; an inner node how many nodes to skip.
        if (node.i >= 0 ? node.i >= h.polyCount : static_cast<long long>(i) - node.i > h.bvNodeCount) return false;
    }
    return SoundPolygons(h, vertexData, polyData);
}

void Warn(const std::string& path, std::string_view problem) {
    Debug::LogWarning("NavMeshCache: " + path + ": " + std::string(problem) + "; building the mesh again");
}

}  // namespace

NavMeshCache::NavMeshCache(std::string folder) : folder_(std::move(folder)) {}

std::string NavMeshCache::PathFor(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t h = Hash(Key(geometry, settings));
    std::string name = "navmesh-0000000000000000.bin";
    for (int i = 0; i < 16; ++i, h >>= 4) name[static_cast<std::size_t>(23 - i)] = kHex[h & 15];
    return (std::filesystem::path(folder_) / name).string();
}

std::string NavMeshCache::TileBytes(const NavMeshData& data) {
    const dtNavMesh& mesh = data.mesh();
    std::string out;
    const dtNavMeshParams* p = mesh.getParams();
    for (float f : {p->orig[0], p->orig[1], p->orig[2], p->tileWidth, p->tileHeight}) Put(out, f);
    Put(out, static_cast<std::int32_t>(p->maxTiles));
    Put(out, static_cast<std::int32_t>(p->maxPolys));
    std::uint32_t count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (mesh.getTile(i)->header != nullptr) ++count;
    Put(out, count);
    // In slot order: the order the tiles were added.
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile->header == nullptr) continue;
        // Links are rebuilt when a tile is added; the rest is as built.
        std::string bytes(reinterpret_cast<const char*>(tile->data), static_cast<std::size_t>(tile->dataSize));
        const std::size_t links = Align4(sizeof(dtMeshHeader)) +
                                  Align4(static_cast<std::size_t>(tile->header->vertCount) * 3 * sizeof(float)) +
                                  Align4(static_cast<std::size_t>(tile->header->polyCount) * sizeof(dtPoly));
        std::memset(bytes.data() + links, 0, Align4(static_cast<std::size_t>(tile->header->maxLinkCount) * sizeof(dtLink)));
        for (int k = 0; k < tile->header->polyCount; ++k) {
            // firstLink, the first member of each polygon, is also run-time state.
            std::memset(bytes.data() + Align4(sizeof(dtMeshHeader)) +
                            Align4(static_cast<std::size_t>(tile->header->vertCount) * 3 * sizeof(float)) +
                            static_cast<std::size_t>(k) * sizeof(dtPoly),
                        0, sizeof(unsigned int));
        }
        Put(out, static_cast<std::uint32_t>(bytes.size()));
        out += bytes;
    }
    return out;
}

bool NavMeshCache::Store(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                         const NavMeshData& mesh) const {
    const std::string path = PathFor(geometry, settings);
    std::string file;
    const std::string key = Key(geometry, settings);
    Put(file, kMagic);
    Put(file, kFormat);
    Put(file, static_cast<std::uint64_t>(key.size()));
    file += key;
    const NavMeshData::Counts& c = mesh.counts();
    for (int i : {c.polygons, c.vertices, c.detailVertices, c.detailTriangles}) Put(file, static_cast<std::int32_t>(i));
    const Vector3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    for (float f : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z}) Put(file, f);
    file += TileBytes(mesh);
    Put(file, Hash(file));

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        Debug::LogWarning("NavMeshCache: " + folder_ + ": cannot be made (" + ec.message() + "); the mesh is not kept");
        return false;
    }
    const Result<> written = Files::WriteAllTextAtomic(path, file);
    if (!written) {
        Debug::LogWarning("NavMeshCache: the mesh is not kept: " + written.error());
        return false;
    }
    return true;
}

std::unique_ptr<NavMeshData> NavMeshCache::Load(const NavMeshGeometry& geometry,
                                                const NavMeshBuildSettings& settings) const {
    const std::string path = PathFor(geometry, settings);
    if (!Files::Exists(path)) return nullptr;
    const Result<std::string> read = Files::ReadAllText(path, kMaxFileBytes);
    if (!read) {
        Warn(path, "cannot be read: " + read.error());
        return nullptr;
    }
    const std::string_view bytes = read.value();
    std::uint64_t sum = 0;
    if (bytes.size() < sizeof sum) {
        Warn(path, "is damaged (too short)");
        return nullptr;
    }
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum);
    const std::string_view body = bytes.substr(0, bytes.size() - sizeof sum);
    if (Hash(body) != sum) {
        Warn(path, "is damaged (checksum)");
        return nullptr;
    }
    Reader r(body);
    std::uint32_t magic = 0, format = 0;
    std::uint64_t keySize = 0;
    std::string_view storedKey;
    if (!r.Get(magic) || !r.Get(format) || magic != kMagic || format != kFormat) {
        Warn(path, "is of another format");
        return nullptr;
    }
    const std::string key = Key(geometry, settings);
    if (!r.Get(keySize) || !r.Take(static_cast<std::size_t>(keySize), storedKey) || storedKey != key) {
        Warn(path, "was built from other geometry or settings");
        return nullptr;
    }
    std::int32_t counts[4];
    float bounds[6];
    float params[5];
    std::int32_t maxTiles = 0, maxPolys = 0;
    std::uint32_t tileCount = 0;
    bool ok = true;
    for (std::int32_t& c : counts) ok = ok && r.Get(c);
    for (float& f : bounds) ok = ok && r.Get(f);
    for (float& f : params) ok = ok && r.Get(f);
    ok = ok && r.Get(maxTiles) && r.Get(maxPolys) && r.Get(tileCount);
    ok = ok && maxTiles > 0 && maxTiles <= (1 << 14) && maxPolys > 0 && maxPolys <= (1 << 22) &&
         tileCount >= 1 && tileCount <= static_cast<std::uint32_t>(maxTiles) && params[3] > 0.0f && params[4] > 0.0f;
    for (float f : params) ok = ok && Near(f);
    if (!ok) {
        Warn(path, "is damaged (mesh parameters)");
        return nullptr;
    }
    dtNavMesh* raw = dtAllocNavMesh();
    if (raw == nullptr) return nullptr;
    auto data = std::make_unique<NavMeshData>(
        raw, NavMeshData::Counts{counts[0], counts[1], counts[2], counts[3]}, Vector3(bounds[0], bounds[1], bounds[2]),
        Vector3(bounds[3], bounds[4], bounds[5]));
    dtNavMeshParams p{};
    p.orig[0] = params[0];
    p.orig[1] = params[1];
    p.orig[2] = params[2];
    p.tileWidth = params[3];
    p.tileHeight = params[4];
    p.maxTiles = maxTiles;
    p.maxPolys = maxPolys;
    if (dtStatusFailed(raw->init(&p))) return nullptr;
    for (std::uint32_t t = 0; t < tileCount; ++t) {
        std::uint32_t size = 0;
        std::string_view tile;
        if (!r.Get(size) || !r.Take(size, tile) || !ValidTile(tile)) {
            Warn(path, "is damaged (tile " + std::to_string(t) + ")");
            return nullptr;
        }
        dtMeshHeader header;
        std::memcpy(&header, tile.data(), sizeof header);
        if (header.polyCount > maxPolys) {
            Warn(path, "is damaged (tile " + std::to_string(t) + ")");
            return nullptr;
        }
        auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
        if (copy == nullptr) return nullptr;
        std::memcpy(copy, tile.data(), size);
        if (dtStatusFailed(raw->addTile(copy, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(copy);
            Warn(path, "is damaged (tile " + std::to_string(t) + " does not fit the mesh)");
            return nullptr;
        }
    }
    if (!r.done()) {
        Warn(path, "is damaged (trailing bytes)");
        return nullptr;
    }
    return data;
}

std::unique_ptr<NavMeshData> NavMeshCache::LoadOrBuild(const NavMeshGeometry& geometry,
                                                       const NavMeshBuildSettings& settings) const {
    if (std::unique_ptr<NavMeshData> stored = Load(geometry, settings)) return stored;
    std::unique_ptr<NavMeshData> built = NavMeshBuilder::Build(geometry, settings);
    if (built) Store(geometry, settings, *built);
    return built;
}

}  // namespace engine
