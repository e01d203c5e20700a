/*
 * Bakes the same small scenes with and without a cache folder and checks when a stored mesh is
 * used. Both routes should give identical meshes, so the log message tells them apart, and the
 * ring is cleared before the bake under test. Tile bytes, file counts and point queries then show
 * that the mesh is the right one for its input.
 */
#include "engine/nav/NavMeshCache.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/nav/NavTestScene.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using navtest::NavTestScene;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

constexpr const char* kReadBack = "(read back from the cache)";

/// The tile data of the scene's baked mesh, byte for byte.
std::string TileBytes(NavMeshWorld& world) {
    // Detour's public getTile is the const overload, hence the const view. Tile 0 alone is
    // compared, and a world without that tile gives an empty string.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(world.RawNavMesh())->getTile(0);
    if (!tile || !tile->data) return {};
    return std::string(reinterpret_cast<const char*>(tile->data), static_cast<size_t>(tile->dataSize));
}

/// A floor with a box on it, baked with `folder` as the cache (empty: none).
struct Baked {
    NavTestScene t;
    bool ok = false;
    // The folder is set before Bake, which uses it. A Baked made as a temporary drops its scene at
    // the end of the statement, but the cache file stays for the next bake.
    explicit Baked(const std::filesystem::path& folder, glm::vec3 boxAt = {0, 0, 0}) {
        t.AddBox(boxAt, {4, 2, 4});
        t.World().settings.cacheFolder = folder.string();
        ok = t.World().Bake(t.scene);
    }
    std::string Bytes() { return TileBytes(t.World()); }
};

// Directory order is unspecified, so taking the first entry is meaningful only while the folder
// holds one file.
std::vector<std::filesystem::path> Files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path());
    return out;
}

TEST(NavMeshCacheTest, ASecondBakeOfTheSameFloorsReadsTheMeshBackByteForByte) {
    TempFolder cache;
    // The reference comes from a bake without a cache, so the comparison below does not depend on
    // what the cache stored.
    const std::string fresh = Baked("").Bytes();
    ASSERT_FALSE(fresh.empty());

    Log::Ring().Clear();
    Baked first(cache.Path());
    ASSERT_TRUE(first.ok);
    EXPECT_FALSE(Log::Ring().Contains(kReadBack));
    ASSERT_EQ(Files(cache.Path()).size(), 1u);

    Log::Ring().Clear();
    Baked second(cache.Path());
    ASSERT_TRUE(second.ok);
    EXPECT_TRUE(
        Log::Ring().Contains(fmt::format("navmesh baked: {} polys in", second.t.World().PolyCount())));
    EXPECT_TRUE(Log::Ring().Contains(kReadBack));
    EXPECT_EQ(second.Bytes(), fresh);
    EXPECT_EQ(second.t.World().PolyCount(), first.t.World().PolyCount());
    glm::vec3 out;
    // With a search distance of 0.01, NearestPoint amounts to asking whether the point itself is
    // walkable.
    EXPECT_FALSE(second.t.World().NearestPoint({0, 0, 0}, 0.01f, out)) << "the box is still cut out";
    EXPECT_TRUE(second.t.World().NearestPoint({-6, 0, -6}, 0.01f, out));
}

TEST(NavMeshCacheTest, ChangedFloorsOrObstaclesAreBakedAgainNotReadFromAnOlderBake) {
    TempFolder cache;
    Baked(cache.Path(), {0, 0, 0});
    Log::Ring().Clear();
    Baked moved(cache.Path(), {5, 0, 5});
    EXPECT_FALSE(Log::Ring().Contains(kReadBack));
    glm::vec3 out;
    EXPECT_TRUE(moved.t.World().NearestPoint({0, 0, 0}, 0.01f, out)) << "where the box was";
    EXPECT_FALSE(moved.t.World().NearestPoint({5, 0, 5}, 0.01f, out)) << "where it is now";
    // The new input gets its own file beside the old one instead of replacing it.
    EXPECT_EQ(Files(cache.Path()).size(), 2u);

    Log::Ring().Clear();
    NavTestScene wider;
    wider.AddBox({0, 0, 0}, {4, 2, 4});
    wider.World().settings.cacheFolder = cache.Path().string();
    // Floor and box match the first bake, so the agent radius is the one difference that can
    // prevent a cache hit.
    wider.World().settings.agentRadius = 1.0f;
    ASSERT_TRUE(wider.World().Bake(wider.scene));
    EXPECT_FALSE(Log::Ring().Contains(kReadBack)) << "settings are part of the input";
}

TEST(NavMeshCacheTest, ADamagedCacheFileIsBakedAgainAndReplaced) {
    const std::string fresh = Baked("").Bytes();
    const struct {
        const char* what;
        std::string (*damage)(const std::string& good);
    } cases[] = {
        {"empty", [](const std::string&) { return std::string(); }},
        {"cut short", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"header only", [](const std::string& good) { return good.substr(0, 40); }},
        {"one byte of the mesh changed",
         [](const std::string& good) {
             std::string bad = good;
             // XOR with a non-zero value changes the byte whatever it was. The length stays the
             // same, so a size check would not notice; the content has to be verified.
             bad[bad.size() - 7] ^= 0x5a;
             return bad;
         }},
        {"a byte too many", [](const std::string& good) { return good + "x"; }},
        {"not ours at all", [](const std::string& good) { return std::string(good.size(), 'z'); }},
    };
    for (const auto& c : cases) {
        TempFolder cache;
        Baked(cache.Path());
        const std::filesystem::path file = Files(cache.Path()).at(0);
        const std::string good = ReadFile(file);
        WriteFile(file, c.damage(good));

        Log::Ring().Clear();
        Baked again(cache.Path());
        ASSERT_TRUE(again.ok) << c.what;
        EXPECT_FALSE(Log::Ring().Contains(kReadBack)) << c.what;
        EXPECT_TRUE(Log::Ring().Contains("is damaged or out of date; baking again")) << c.what;
        EXPECT_EQ(again.Bytes(), fresh) << c.what;
        // Byte equality also requires that baking and writing the same input twice gives the same
        // file.
        EXPECT_EQ(ReadFile(file), good) << c.what << ": the bake wrote the file anew";
    }
}

TEST(NavMeshCacheTest, AFileStoredUnderAnotherKeyIsNotTaken) {
    TempFolder cache;
    Baked(cache.Path(), {0, 0, 0});
    // Taken while the folder still holds a single file, so the later loop can tell the two apart
    // by path.
    const std::filesystem::path boxAtOrigin = Files(cache.Path()).at(0);
    Baked(cache.Path(), {5, 0, 5});
    // Puts the intact file for the box at the origin under the name used for the moved box.
    // Nothing in it is damaged, so the mismatch can be noticed only by comparing its content with
    // the current input.
    for (const auto& f : Files(cache.Path()))
        if (f != boxAtOrigin)
            std::filesystem::copy_file(boxAtOrigin, f, std::filesystem::copy_options::overwrite_existing);
    Log::Ring().Clear();
    Baked moved(cache.Path(), {5, 0, 5});
    EXPECT_FALSE(Log::Ring().Contains(kReadBack));
    glm::vec3 out;
    EXPECT_FALSE(moved.t.World().NearestPoint({5, 0, 5}, 0.01f, out));
}

TEST(NavMeshCacheTest, AnUnwritableCacheFolderWarnsAndTheBakeStillSucceeds) {
    TempFolder temp;
    const std::filesystem::path notAFolder = temp / "file";
    // A plain file stands where a parent folder is needed, so creating the cache folder fails
    // whatever rights the user has.
    WriteFile(notAFolder, "taken");
    Log::Ring().Clear();
    Baked baked(notAFolder / "cache");
    EXPECT_TRUE(baked.ok);
    EXPECT_GT(baked.t.World().PolyCount(), 0);
    EXPECT_TRUE(Log::Ring().Contains("navmesh cache: cannot make"));
}

}  // namespace
}  // namespace engine
