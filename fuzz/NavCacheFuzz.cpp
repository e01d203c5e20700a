// A navmesh cache file as a damaged disk, another build or a hand may leave it: reading it
// either refuses it (and the caller bakes again) or gives a tile that Detour takes and queries
// without touching a byte outside it. Each input is read twice: as the file it is, and with its
// mesh part stored afresh (a good checksum), so that mutations reach the tile's own checks.
//
// Detour is the system's library, built without sanitizers: an accepted tile is handed to it
// at the very end of its memory, against a page that may not be touched, so that a read or
// write past the tile crashes at once instead of passing unseen.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshCache.h"

namespace {

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "cocoa-navfuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

/// Writable memory whose last byte is followed by an inaccessible page.
class FencedBytes {
public:
    explicit FencedBytes(const std::vector<unsigned char>& bytes) {
        const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        const size_t used = (bytes.size() + page - 1) / page * page;
        size_ = used + page;
        void* m = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) std::abort();
        base_ = static_cast<unsigned char*>(m);
        if (::mprotect(base_ + used, page, PROT_NONE) != 0) std::abort();
        data_ = base_ + used - bytes.size();
        std::memcpy(data_, bytes.data(), bytes.size());
    }
    ~FencedBytes() { ::munmap(base_, size_); }
    FencedBytes(const FencedBytes&) = delete;
    FencedBytes& operator=(const FencedBytes&) = delete;
    unsigned char* Data() const { return data_; }

private:
    unsigned char* base_ = nullptr;
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

struct NavMeshFree {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

/// Loads an accepted tile and asks of it what the game asks: nearest points, paths, walls,
/// rays and moves, between points spread over its bounds.
void Exercise(const std::vector<unsigned char>& tile) {
    FencedBytes memory(tile);
    std::unique_ptr<dtNavMesh, NavMeshFree> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(memory.Data(), static_cast<int>(tile.size()), 0))) return;
    std::unique_ptr<dtNavMeshQuery, NavMeshFree> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), 256))) return;
    const dtMeshHeader& h = *static_cast<const dtNavMesh&>(*mesh).getTile(0)->header;
    dtQueryFilter filter;
    const float extent[3] = {2.0f, 4.0f, 2.0f};
    // The four corners of the bounds at mid height, and their middle.
    const float fractions[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
    float points[5][3];
    for (int p = 0; p < 5; ++p) {
        points[p][0] = h.bmin[0] + (h.bmax[0] - h.bmin[0]) * fractions[p][0];
        points[p][1] = (h.bmin[1] + h.bmax[1]) * 0.5f;
        points[p][2] = h.bmin[2] + (h.bmax[2] - h.bmin[2]) * fractions[p][1];
    }
    dtPolyRef refs[5] = {};
    float snapped[5][3] = {};
    for (int p = 0; p < 5; ++p) query->findNearestPoly(points[p], extent, &filter, &refs[p], snapped[p]);
    for (int p = 0; p < 4; ++p) {
        const int q = (p + 1) % 5;
        if (!refs[p] || !refs[q]) continue;
        dtPolyRef path[64];
        int count = 0;
        query->findPath(refs[p], refs[q], snapped[p], snapped[q], &filter, path, &count, 64);
        float straight[64 * 3];
        int corners = 0;
        if (count > 0)
            query->findStraightPath(snapped[p], snapped[q], path, count, straight, nullptr, nullptr, &corners,
                                    64);
        float t = 0.0f, normal[3];
        query->raycast(refs[p], snapped[p], snapped[q], &filter, &t, normal, path, &count, 64);
        float distance = 0.0f, hit[3];
        query->findDistanceToWall(refs[p], snapped[p], 3.0f, &filter, &distance, hit, normal);
        float moved[3];
        dtPolyRef visited[16];
        int visitedCount = 0;
        query->moveAlongSurface(refs[p], snapped[p], snapped[q], &filter, moved, visited, &visitedCount, 16);
        float height = 0.0f;
        query->getPolyHeight(refs[p], snapped[p], &height);
        float closest[3];
        query->closestPointOnPoly(refs[p], points[q], closest, nullptr);
    }
}

void ReadAndExercise(uint64_t key) {
    if (const auto tile = engine::NavMeshCache::Read(Folder(), key)) {
        if (!engine::NavMeshCache::CheckTile(tile->data(), tile->size()).empty()) std::abort();
        Exercise(*tile);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The key the file says it is for, so that the reading gets past that check.
    uint64_t key = 0;
    if (size >= 24) std::memcpy(&key, data + 16, sizeof(key));
    const std::filesystem::path file = engine::NavMeshCache::FileFor(Folder(), key);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ReadAndExercise(key);

    const size_t skip = size >= engine::NavMeshCache::HeaderBytes ? engine::NavMeshCache::HeaderBytes : 0;
    if (!engine::NavMeshCache::Write(Folder(), key, data + skip, size - skip).empty()) std::abort();
    ReadAndExercise(key);
    std::filesystem::remove(file);
    return 0;
}
