#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Baked navmeshes on disk, one file per bake input: a world whose floors and obstacles have
/// not changed reads its mesh back instead of voxelising it again. A file is trusted only when
/// its header, its key and the checksum of its contents all match and the mesh it carries fits
/// its own counts (CheckTile); anything else reads as missing, and the caller bakes (a cache
/// never changes what is built, only how fast). A checksum only says the file is as written:
/// the tile is checked too, because Detour takes a tile's counts on trust and a file made by
/// hand, another build or another program would have it write past the data.
class NavMeshCache {
public:
    /// Adds bytes to a running key (FNV-1a, 64 bits).
    class Key {
    public:
        void Add(const void* data, size_t size);
        template <typename T>
        void Add(const std::vector<T>& values) {
            const uint64_t count = values.size();
            Add(&count, sizeof(count));
            Add(values.data(), values.size() * sizeof(T));
        }
        uint64_t Value() const { return hash_; }

    private:
        uint64_t hash_ = 14695981039346656037ull;
    };

    /// The file that holds the mesh of `key` under `folder`.
    static std::filesystem::path FileFor(const std::filesystem::path& folder, uint64_t key);
    /// Largest cache file read, bytes (the game's meshes are a few hundred KB).
    static constexpr size_t MaxFileBytes = 64u << 20;
    /// Bytes of a cache file before its mesh data (magic, format, key, size and checksum).
    static constexpr size_t HeaderBytes = 40;

    /// The mesh data stored for `key`, or nothing when there is none or it is damaged (which
    /// logs one warning naming the file).
    static std::optional<std::vector<unsigned char>> Read(const std::filesystem::path& folder, uint64_t key);
    /// Stores the mesh data of `key` (through a temporary file, so a reader never sees half of
    /// one). Returns "" on success, else one line saying what failed.
    static std::string Write(const std::filesystem::path& folder, uint64_t key, const unsigned char* data,
                             size_t size);

    /// Why `size` bytes at `data` are not a tile dtNavMesh::init(data, size, flags) may take as
    /// it stands, or "" when they are: one tile at (0, 0, 0) of Detour's format and version,
    /// whose counts lay its parts out over exactly `size` bytes, whose bounds and numbers are
    /// finite, and whose every index (polygon corners and neighbours, detail sub-meshes and
    /// triangles, bounding-volume nodes, off-mesh connections) points inside the part it names;
    /// its ground polygons are convex and every neighbour shares the edge it is named on.
    /// The tile is laid out as dtCreateNavMeshData lays it: ground polygons first, one detail
    /// sub-mesh each, then the off-mesh connections' polygons.
    static std::string CheckTile(const unsigned char* data, size_t size);
};

}  // namespace engine
