#include "engine/nav/NavMeshCache.h"

#include <fmt/format.h>

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::array<char, 8> kCacheMagic = {'C', 'L', 'N', 'A', 'V', 'M', 'S', 'H'};
// Bumped whenever the layout of the file changes.
constexpr uint32_t kCacheFormat = 1;

/// What precedes the mesh data in a cache file (native byte order: the cache is per machine).
struct CacheHeader {
    std::array<char, 8> magic{};
    uint32_t format = 0;
    // Fills the four bytes that would otherwise be padding before the 64-bit key, so the 40-byte
    // header written raw to disk has no indeterminate bytes.
    uint32_t reserved = 0;
    uint64_t key = 0;
    uint64_t size = 0;
    uint64_t checksum = 0;
};

static_assert(sizeof(CacheHeader) == NavMeshCache::HeaderBytes);

uint64_t CacheChecksum(const unsigned char* data, size_t size) {
    NavMeshCache::Key k;
    k.Add(data, size);
    return k.Value();
}

}  // namespace

void NavMeshCache::Key::Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        // XOR comes before the multiply, so the result depends on byte order; unsigned overflow
        // simply wraps modulo 2^64.
        hash_ ^= bytes[i];
        hash_ *= 1099511628211ull;
    }
}

std::filesystem::path NavMeshCache::FileFor(const std::filesystem::path& folder, uint64_t key) {
    // Zero-padded to 16 hex digits: key 0x2a gives navmesh-000000000000002a.bin.
    return folder / fmt::format("navmesh-{:016x}.bin", key);
}

std::optional<std::vector<unsigned char>> NavMeshCache::Read(const std::filesystem::path& folder,
                                                             uint64_t key) {
    const std::filesystem::path file = FileFor(folder, key);
    FileBytesRead read = FileBytes::Read(file, MaxFileBytes);
    if (read.missing) return std::nullopt;  // not baked here yet
    if (!read.bytes) {
        Log::Warningf("navmesh cache: {} {}; baking again", file.string(), read.error);
        return std::nullopt;
    }
    const std::string& bytes = *read.bytes;
    CacheHeader h;
    bool whole = bytes.size() > sizeof(CacheHeader);
    if (whole) {
        std::memcpy(&h, bytes.data(), sizeof(CacheHeader));
        const size_t size = bytes.size() - sizeof(CacheHeader);
        whole = h.magic == kCacheMagic && h.format == kCacheFormat && h.key == key && h.size == size &&
                h.checksum ==
                    CacheChecksum(reinterpret_cast<const unsigned char*>(bytes.data()) + sizeof(CacheHeader),
                                  size);
    }
    if (!whole) {
        Log::Warningf("navmesh cache: {} is damaged or out of date; baking again", file.string());
        return std::nullopt;
    }
    std::vector<unsigned char> mesh(bytes.begin() + sizeof(CacheHeader), bytes.end());
    if (const std::string problem = CheckTile(mesh.data(), mesh.size()); !problem.empty()) {
        Log::Warningf("navmesh cache: {} is damaged ({}); baking again", file.string(), problem);
        return std::nullopt;
    }
    return mesh;
}

std::string NavMeshCache::Write(const std::filesystem::path& folder, uint64_t key, const unsigned char* data,
                                size_t size) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fmt::format("cannot make {}: {}", folder.string(), ec.message());
    CacheHeader h;
    h.magic = kCacheMagic;
    h.format = kCacheFormat;
    h.key = key;
    h.size = size;
    h.checksum = CacheChecksum(data, size);
    // The folder is ours: whatever else took a file's place (a FIFO, a device, a link) is replaced.
    const std::filesystem::path file = FileFor(folder, key);
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status))
        std::filesystem::remove(file, ec);
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof(h));
    bytes.append(reinterpret_cast<const char*>(data), size);
    return FileBytes::Write(file, bytes);
}

namespace {

/// Largest distance of a tile's bounds from the origin, metres: far beyond any world, and small
/// enough that squared distances across the tile stay finite floats.
constexpr float kMaxCoordinate = 1e6f;

/// Where each part of a tile starts, as dtNavMesh::addTile lays them out from the header's
/// counts (each part rounded up to 4 bytes), and where the last one ends.
struct TileLayout {
    uint64_t verts = 0, polys = 0, links = 0, detailMeshes = 0, detailVerts = 0, detailTris = 0, bvTree = 0,
             offMeshCons = 0, end = 0;

    explicit TileLayout(const dtMeshHeader& h) {
        uint64_t at = Align4(sizeof(dtMeshHeader));
        const auto part = [&at](uint64_t& start, uint64_t itemSize, int count) {
            start = at;
            at += Align4(itemSize * static_cast<uint64_t>(count));
        };
        part(verts, sizeof(float) * 3, h.vertCount);
        part(polys, sizeof(dtPoly), h.polyCount);
        part(links, sizeof(dtLink), h.maxLinkCount);
        part(detailMeshes, sizeof(dtPolyDetail), h.detailMeshCount);
        part(detailVerts, sizeof(float) * 3, h.detailVertCount);
        part(detailTris, 4, h.detailTriCount);
        part(bvTree, sizeof(dtBVNode), h.bvNodeCount);
        part(offMeshCons, sizeof(dtOffMeshConnection), h.offMeshConCount);
        end = at;
    }
    static uint64_t Align4(uint64_t n) { return (n + 3) & ~uint64_t{3}; }
};

/// The `index`-th item of type T of the part starting at `start` (copied: the data need not be
/// aligned for T).
template <typename T>
T Item(const unsigned char* data, uint64_t start, uint64_t index) {
    T item;
    std::memcpy(&item, data + start + index * sizeof(T), sizeof(T));
    return item;
}

bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

/// Whether the `count` points of the part at `start` are finite and inside the tile's bounds,
/// give or take `slack` (a cell: the bake rounds to cells).
bool PointsInside(const unsigned char* data, uint64_t start, int count, const dtMeshHeader& h, float slack) {
    for (int i = 0; i < count; ++i) {
        const auto p = Item<std::array<float, 3>>(data, start, static_cast<uint64_t>(i));
        for (int a = 0; a < 3; ++a)
            if (!std::isfinite(p[a]) || p[a] < h.bmin[a] - slack || p[a] > h.bmax[a] + slack) return false;
    }
    return true;
}

}  // namespace

std::string NavMeshCache::CheckTile(const unsigned char* data, size_t size) {
    if (size < sizeof(dtMeshHeader)) return "shorter than a tile header";
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC) return "not a Detour tile";
    if (h.version != DT_NAVMESH_VERSION)
        return fmt::format("tile version {}, not {}", h.version, DT_NAVMESH_VERSION);
    if (h.x != 0 || h.y != 0 || h.layer != 0)
        return fmt::format("a tile at ({}, {}, {}), not the one at (0, 0, 0)", h.x, h.y, h.layer);
    for (const int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                            h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.offMeshBase})
        if (count < 0) return "a negative count";
    const TileLayout layout(h);
    if (layout.end != size) return fmt::format("its counts take {} bytes, the tile has {}", layout.end, size);
    // Detour ends the free list of links at the last one: at least one link, and one polygon;
    // and no more polygons than the 16-bit indices of corners and neighbours could name.
    if (h.polyCount == 0 || h.maxLinkCount == 0) return "no polygons or no links";
    if (h.polyCount > (1 << 16)) return "more polygons than a tile holds";
    if (h.offMeshBase > h.polyCount || h.offMeshConCount != h.polyCount - h.offMeshBase)
        return "off-mesh connections do not follow the ground polygons";
    if (h.detailMeshCount != h.offMeshBase) return "not one detail sub-mesh per ground polygon";

    // Bounds and agent sizes: every query divides or scales by them, and squares distances
    // inside them (which must stay finite for a nearest point to be found at all).
    for (int a = 0; a < 3; ++a)
        if (!(std::fabs(h.bmin[a]) <= kMaxCoordinate && std::fabs(h.bmax[a]) <= kMaxCoordinate) ||
            !(h.bmin[a] <= h.bmax[a]) || (a != 1 && !(h.bmin[a] < h.bmax[a])))
            return "bounds that are empty, too large or not finite";
    const float agent[3] = {h.walkableHeight, h.walkableRadius, h.walkableClimb};
    if (!Finite(agent, 3) || h.walkableHeight < 0 || h.walkableRadius < 0 || h.walkableClimb < 0)
        return "agent sizes that are negative or not finite";
    // Queries quantise a box inside the bounds to 16 bits with this factor.
    const float q = h.bvQuantFactor;
    if (!std::isfinite(q) || !(q > 0.0f) || q * (h.bmax[0] - h.bmin[0]) > 65535.0f ||
        q * (h.bmax[1] - h.bmin[1]) > 65535.0f || q * (h.bmax[2] - h.bmin[2]) > 65535.0f)
        return "a bounding-volume scale that does not fit the bounds";
    const float slack = 1.0f / q;  // a cell
    if (!PointsInside(data, layout.verts, h.vertCount, h, slack)) return "a vertex outside the bounds";
    if (!PointsInside(data, layout.detailVerts, h.detailVertCount, h, slack))
        return "a detail vertex outside the bounds";

    for (int i = 0; i < h.polyCount; ++i) {
        const auto poly = Item<dtPoly>(data, layout.polys, static_cast<uint64_t>(i));
        const bool ground = i < h.offMeshBase;
        const int type = ground ? DT_POLYTYPE_GROUND : DT_POLYTYPE_OFFMESH_CONNECTION;
        if (poly.getType() != type) return fmt::format("polygon {} is of the wrong type", i);
        if (ground ? poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON : poly.vertCount != 2)
            return fmt::format("polygon {} has {} corners", i, poly.vertCount);
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return fmt::format("polygon {} names a vertex past the end", i);
            // A neighbour is another ground polygon (its index + 1), a tile border or none.
            const unsigned nei = poly.neis[j];
            if (ground && nei != 0 && !(nei & DT_EXT_LINK) && nei > static_cast<unsigned>(h.offMeshBase))
                return fmt::format("polygon {} names a neighbour past the end", i);
        }
        if (!ground) continue;
        const auto detail = Item<dtPolyDetail>(data, layout.detailMeshes, static_cast<uint64_t>(i));
        if (uint64_t{detail.vertBase} + detail.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
            uint64_t{detail.triBase} + detail.triCount > static_cast<uint64_t>(h.detailTriCount))
            return fmt::format("the detail sub-mesh of polygon {} lies past the end", i);
        // Detour finds the nearest point of a polygon along its sub-mesh's edges and trusts
        // that one of them is there: at least one triangle, with an edge on the boundary.
        if (detail.triCount == 0) return fmt::format("polygon {} has no detail triangles", i);
        bool boundary = false;
        // A triangle's corner is one of the polygon's, then one of its sub-mesh's own.
        for (unsigned t = 0; t < detail.triCount; ++t) {
            const auto tri =
                Item<std::array<unsigned char, 4>>(data, layout.detailTris, uint64_t{detail.triBase} + t);
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= poly.vertCount + detail.vertCount)
                    return fmt::format("a detail triangle of polygon {} names a vertex past the end", i);
            for (int edge = 0; edge < 3; ++edge)
                boundary = boundary || (dtGetDetailTriEdgeFlags(tri[3], edge) & DT_DETAIL_EDGE_BOUNDARY) != 0;
        }
        if (!boundary) return fmt::format("no detail triangle of polygon {} lies on its boundary", i);
    }

    // The shape of the ground: each polygon convex and wound as Recast winds them (seen from
    // above), each neighbour sharing the edge it is named on, the other way round. A ray
    // walked across polygons that fold over each other or point at a stranger never ends.
    const auto corner = [&](uint16_t index) { return Item<std::array<float, 3>>(data, layout.verts, index); };
    for (int i = 0; i < h.offMeshBase; ++i) {
        const auto poly = Item<dtPoly>(data, layout.polys, static_cast<uint64_t>(i));
        const int n = poly.vertCount;
        float area = 0.0f;
        for (int j = 0; j < n; ++j) {
            const auto a = corner(poly.verts[j]), b = corner(poly.verts[(j + 1) % n]),
                       c = corner(poly.verts[(j + 2) % n]);
            if (dtTriArea2D(a.data(), b.data(), c.data()) < 0.0f)
                return fmt::format("polygon {} is not convex", i);
            if (j + 2 < n) area += dtTriArea2D(corner(poly.verts[0]).data(), b.data(), c.data());
        }
        if (!(area > 0.0f)) return fmt::format("polygon {} has no area", i);
        for (int j = 0; j < n; ++j) {
            const unsigned nei = poly.neis[j];
            if (nei == 0 || (nei & DT_EXT_LINK)) continue;
            const auto other = Item<dtPoly>(data, layout.polys, nei - 1);
            bool shared = false;
            for (int m = 0; m < other.vertCount && !shared; ++m)
                shared = other.neis[m] == i + 1 && other.verts[m] == poly.verts[(j + 1) % n] &&
                         other.verts[(m + 1) % other.vertCount] == poly.verts[j];
            if (!shared)
                return fmt::format("polygon {} and its neighbour {} do not share an edge", i, nei - 1);
        }
    }

    for (int n = 0; n < h.bvNodeCount; ++n) {
        const auto node = Item<dtBVNode>(data, layout.bvTree, static_cast<uint64_t>(n));
        // A leaf names a ground polygon; an inner node how many nodes its subtree spans.
        if (node.i >= 0 ? node.i >= h.offMeshBase : n - int64_t{node.i} > h.bvNodeCount)
            return fmt::format("bounding-volume node {} points past the end", n);
    }

    for (int k = 0; k < h.offMeshConCount; ++k) {
        const auto con = Item<dtOffMeshConnection>(data, layout.offMeshCons, static_cast<uint64_t>(k));
        if (con.poly != h.offMeshBase + k)
            return fmt::format("off-mesh connection {} names another polygon", k);
        bool inRange = con.rad >= 0 && con.rad <= kMaxCoordinate;
        for (const float c : con.pos) inRange = inRange && std::fabs(c) <= kMaxCoordinate;
        if (!inRange) return fmt::format("off-mesh connection {} has numbers out of range", k);
    }
    return {};
}

}  // namespace engine
