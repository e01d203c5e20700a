/*
 * Stores baked navmesh bytes in one file per key and hands them back only if they pass
 * verification. Write puts a fixed header before the data, fills a temporary file and renames it
 * into place; Read rebuilds the same path from the key and checks the header before stripping it.
 * Both take the checksum from the hash that also builds keys, so changing that hash invalidates
 * existing files.
 */
#include "engine/nav/NavMeshCache.h"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include <unistd.h>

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
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;  // not baked here yet
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CacheHeader h;
    // Strictly greater, so a file holding a header and no data is rejected, and the size
    // subtraction below cannot wrap.
    bool whole = bytes.size() > sizeof(CacheHeader);
    if (whole) {
        std::memcpy(&h, bytes.data(), sizeof(CacheHeader));
        const size_t size = bytes.size() - sizeof(CacheHeader);
        whole = h.magic == kCacheMagic && h.format == kCacheFormat && h.key == key && h.size == size &&
                h.checksum == CacheChecksum(bytes.data() + sizeof(CacheHeader), size);
    }
    if (!whole) {
        Log::Warningf("navmesh cache: {} is damaged or out of date; baking again", file.string());
        return std::nullopt;
    }
    // Drops the header in place: a 1040-byte file returns 1000 bytes of mesh data.
    bytes.erase(bytes.begin(), bytes.begin() + sizeof(CacheHeader));
    return bytes;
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
    const std::filesystem::path file = FileFor(folder, key);
    // Named per process: two runs baking the same world at once never write into one file.
    std::filesystem::path temp = file;
    // The suffix keeps the temporary file in the same folder, so the rename stays within one
    // filesystem.
    temp += fmt::format(".{}.part", static_cast<long>(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof(h));
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Stream errors are sticky, so this one test also catches a failed open or an earlier
        // failed write.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temp, ec);
            return fmt::format("cannot write {}", temp.string());
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return fmt::format("cannot write {}", file.string());
    }
    return {};
}

}  // namespace engine
