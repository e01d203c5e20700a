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
/// its header, its key and the checksum of its contents all match; anything else reads as
/// missing, and the caller bakes (a cache never changes what is built, only how fast).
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
    /// The mesh data stored for `key`, or nothing when there is none or it is damaged (which
    /// logs a warning naming the file).
    static std::optional<std::vector<unsigned char>> Read(const std::filesystem::path& folder, uint64_t key);
    /// Stores the mesh data of `key` (through a temporary file, so a reader never sees half of
    /// one). Returns "" on success, else one line saying what failed.
    static std::string Write(const std::filesystem::path& folder, uint64_t key, const unsigned char* data,
                             size_t size);
};

}  // namespace engine
