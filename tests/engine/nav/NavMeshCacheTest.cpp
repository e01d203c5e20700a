/*
 * Bakes a small floor with a box on it and checks when the mesh comes from the cache folder and
 * when it is baked afresh. Baked makes one scene and bakes it at once, so two of them on one
 * folder act like two runs of a program. The log ring tells which way a bake went, so it has to be
 * cleared just before the bake in question; comparing tile bytes with an uncached bake shows that
 * the result is right. CraftedTile alters single numbers in a good tile, which is then stored
 * through the cache's own writer or handed straight to its check.
 */
#include "engine/nav/NavMeshCache.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>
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

// Part of the log line for a bake served from the cache. Its absence after a bake means that the
// stored file was not used.
constexpr const char* kReadBack = "(read back from the cache)";

/// The tile data of the scene's baked mesh, byte for byte.
std::string TileBytes(NavMeshWorld& world) {
    // A missing tile gives an empty string. The bytes are copied out, so they outlast the world,
    // which matters for calls on a temporary such as Baked("").Bytes().
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(world.RawNavMesh())->getTile(0);
    if (!tile || !tile->data) return {};
    return std::string(reinterpret_cast<const char*>(tile->data), static_cast<size_t>(tile->dataSize));
}

/// A floor with a box on it, baked with `folder` as the cache (empty: none).
struct Baked {
    NavTestScene t;
    bool ok = false;
    explicit Baked(const std::filesystem::path& folder, glm::vec3 boxAt = {0, 0, 0}) {
        t.AddBox(boxAt, {4, 2, 4});
        // The folder has to be set before Bake, which runs in this same constructor. Tests that
        // need other settings must therefore build their scene by hand.
        t.World().settings.cacheFolder = folder.string();
        ok = t.World().Bake(t.scene);
    }
    std::string Bytes() { return TileBytes(t.World()); }
};

// The order of a directory listing is not fixed, so taking the first entry is only meaningful
// while the folder holds a single file.
std::vector<std::filesystem::path> Files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path());
    return out;
}

TEST(NavMeshCacheTest, ASecondBakeOfTheSameFloorsReadsTheMeshBackByteForByte) {
    TempFolder cache;
    // Baked without a cache, this is the yardstick for the bytes read back later.
    const std::string fresh = Baked("").Bytes();
    ASSERT_FALSE(fresh.empty());

    Log::Ring().Clear();
    Baked first(cache.Path());
    ASSERT_TRUE(first.ok);
    EXPECT_FALSE(Log::Ring().Contains(kReadBack));
    // The first bake found an empty folder and left exactly one file in it.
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
    // The box covers -2 to 2 on both axes, so nothing walkable lies within 0.01 of the origin. The
    // point at -6 is open floor and must be found.
    EXPECT_FALSE(second.t.World().NearestPoint({0, 0, 0}, 0.01f, out)) << "the box is still cut out";
    EXPECT_TRUE(second.t.World().NearestPoint({-6, 0, -6}, 0.01f, out));
}

TEST(NavMeshCacheTest, ChangedFloorsOrObstaclesAreBakedAgainNotReadFromAnOlderBake) {
    TempFolder cache;
    // This temporary exists only to leave its file in the folder.
    Baked(cache.Path(), {0, 0, 0});
    Log::Ring().Clear();
    Baked moved(cache.Path(), {5, 0, 5});
    EXPECT_FALSE(Log::Ring().Contains(kReadBack));
    glm::vec3 out;
    EXPECT_TRUE(moved.t.World().NearestPoint({0, 0, 0}, 0.01f, out)) << "where the box was";
    EXPECT_FALSE(moved.t.World().NearestPoint({5, 0, 5}, 0.01f, out)) << "where it is now";
    // The moved box got a file under a key of its own, and the older bake's file is still there.
    EXPECT_EQ(Files(cache.Path()).size(), 2u);

    Log::Ring().Clear();
    // The box is the same as in the first bake, so the agent radius is the one input that differs.
    NavTestScene wider;
    wider.AddBox({0, 0, 0}, {4, 2, 4});
    wider.World().settings.cacheFolder = cache.Path().string();
    wider.World().settings.agentRadius = 1.0f;
    ASSERT_TRUE(wider.World().Bake(wider.scene));
    EXPECT_FALSE(Log::Ring().Contains(kReadBack)) << "settings are part of the input";
}

TEST(NavMeshCacheTest, ADamagedCacheFileIsBakedAgainAndReplaced) {
    const std::string fresh = Baked("").Bytes();
    // Each entry turns a good file's bytes into damaged ones. The lambdas capture nothing, so
    // plain function pointers can hold them.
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
             // The byte sits near the end, past the file's header. XOR with a value other than
             // zero is certain to change it, whatever it was.
             bad[bad.size() - 7] ^= 0x5a;
             return bad;
         }},
        {"a byte too many", [](const std::string& good) { return good + "x"; }},
        {"not ours at all", [](const std::string& good) { return std::string(good.size(), 'z'); }},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case keeps one repaired file from serving the next.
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
        // Equal bytes show both that the damaged file was replaced and that the same input gives
        // the same file again.
        EXPECT_EQ(ReadFile(file), good) << c.what << ": the bake wrote the file anew";
    }
}

/// A baked tile's bytes and where its parts start, for crafting files Detour would misread.
struct CraftedTile {
    std::string bytes;
    // Offsets from the start of the tile, taken from its true layout. They stay as they are when a
    // case changes a count in the header, so later edits still hit the original parts.
    size_t polys = 0, verts = 0, detailMeshes = 0, detailTris = 0, bvTree = 0;

    explicit CraftedTile(NavMeshWorld& world) {
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(world.RawNavMesh())->getTile(0);
        bytes.assign(reinterpret_cast<const char*>(tile->data), static_cast<size_t>(tile->dataSize));
        // Detour keeps the parts of a tile inside one block of memory, so a part's offset is its
        // distance from the block's start.
        const auto at = [tile](const void* part) {
            return static_cast<size_t>(static_cast<const unsigned char*>(part) - tile->data);
        };
        polys = at(tile->polys);
        verts = at(tile->verts);
        detailMeshes = at(tile->detailMeshes);
        detailTris = at(tile->detailTris);
        bvTree = at(tile->bvTree);
    }
    template <typename T>
    T Get(size_t offset) const {
        // The bytes of a string need not be aligned for T, so the value is copied out instead of
        // being read through a cast pointer. The caller must keep the offset and size within the
        // bytes.
        T value;
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
        return value;
    }
    template <typename T>
    void Set(size_t offset, const T& value) {
        std::memcpy(bytes.data() + offset, &value, sizeof(T));
    }
    dtMeshHeader Header() const { return Get<dtMeshHeader>(0); }
    // The header is copied out, changed and written back to the start; changing the result of
    // Header() alone would have no effect on the bytes.
    void Edit(const std::function<void(dtMeshHeader&)>& change) {
        dtMeshHeader h = Header();
        change(h);
        Set(0, h);
    }
    void EditPoly(int i, const std::function<void(dtPoly&)>& change) {
        auto p = Get<dtPoly>(polys + sizeof(dtPoly) * static_cast<size_t>(i));
        change(p);
        Set(polys + sizeof(dtPoly) * static_cast<size_t>(i), p);
    }
    /// The first bounding-volume node that is a leaf (or, with `leaf` false, an inner node).
    size_t FirstNode(bool leaf) const {
        // A leaf stores its polygon's index, zero or more, and an inner node a negative number, so
        // the sign tells them apart. If none fits, the offset of the first node is returned.
        for (int n = 0; n < Header().bvNodeCount; ++n) {
            const size_t at = bvTree + sizeof(dtBVNode) * static_cast<size_t>(n);
            if ((Get<dtBVNode>(at).i >= 0) == leaf) return at;
        }
        return bvTree;
    }
};

// The file name carries the key in hexadecimal after a fixed prefix: a stem of "navmesh-00ff"
// gives 255. A name without hex digits there makes stoull throw.
uint64_t KeyOf(const std::filesystem::path& file) {
    return std::stoull(file.stem().string().substr(std::string("navmesh-").size()), nullptr, 16);
}

// Files whose checksum is good but whose mesh does not fit its own counts: Detour takes a
// tile's counts on trust and would read or write past it (the links' free list, a polygon's
// seventh neighbour, a path through a polygon that is not there).
TEST(NavMeshCacheTest, ACraftedFileWithAGoodChecksumButCountsOrIndicesThatDoNotFitIsBakedAgain) {
    Baked reference("");
    const std::string fresh = reference.Bytes();
    const CraftedTile good(reference.t.World());
    const dtMeshHeader h = good.Header();
    // The bounding-volume cases need nodes to edit. Without off-mesh connections each polygon is a
    // ground polygon with real edges and detail triangles, as the other cases expect.
    ASSERT_GT(h.bvNodeCount, 0);
    ASSERT_EQ(h.offMeshConCount, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Some entries capture the header or the NaN, which a plain function pointer could not hold,
    // hence std::function here.
    const struct {
        const char* what;
        std::function<void(CraftedTile&)> craft;
    } cases[] = {
        {"a polygon more than the bytes hold",
         [](CraftedTile& t) { t.Edit([](dtMeshHeader& m) { ++m.polyCount; }); }},
        {"links past the end",
         [](CraftedTile& t) { t.Edit([](dtMeshHeader& m) { m.maxLinkCount += 100; }); }},
        {"vertices past the end",
         [](CraftedTile& t) { t.Edit([](dtMeshHeader& m) { m.vertCount = 1 << 20; }); }},
        {"a negative count", [](CraftedTile& t) { t.Edit([](dtMeshHeader& m) { m.detailTriCount = -1; }); }},
        {"no links, the size kept by more detail triangles",
         [](CraftedTile& t) {
             t.Edit([](dtMeshHeader& m) {
                 // A detail triangle takes 4 bytes, so the links' room is handed over exactly: 10
                 // links of 12 bytes become 30 triangles. The total size still adds up, and a
                 // check of the length alone would miss it.
                 m.detailTriCount += m.maxLinkCount * static_cast<int>(sizeof(dtLink)) / 4;
                 m.maxLinkCount = 0;
             });
         }},
        {"polygons counted as vertices, the size kept",
         [](CraftedTile& t) {
             t.Edit([](dtMeshHeader& m) {
                 m.polyCount -= 3;  // 3 x 32 bytes of polygons read as 8 x 12 bytes of vertices
                 m.vertCount += 8;
             });
         }},
        {"a tile elsewhere in the grid", [](CraftedTile& t) { t.Edit([](dtMeshHeader& m) { m.x = 3; }); }},
        {"another tile version", [](CraftedTile& t) { t.Edit([](dtMeshHeader& m) { m.version = 6; }); }},
        {"bounds that are not a number",
         [nan](CraftedTile& t) { t.Edit([nan](dtMeshHeader& m) { m.bmin[0] = nan; }); }},
        {"a quantising factor past 16 bits",
         [](CraftedTile& t) { t.Edit([](dtMeshHeader& m) { m.bvQuantFactor *= 1e6f; }); }},
        {"a polygon of seven corners",
         [](CraftedTile& t) { t.EditPoly(0, [](dtPoly& p) { p.vertCount = 7; }); }},
        {"a corner past the vertices",
         [h](CraftedTile& t) {
             // Valid corners run from 0 to the count less one, so the count itself is the first
             // index past the end.
             t.EditPoly(1, [h](dtPoly& p) { p.verts[2] = static_cast<unsigned short>(h.vertCount); });
         }},
        {"a neighbour past the polygons",
         [h](CraftedTile& t) {
             // A neighbour is stored as its index plus one, with 0 for none, so the largest valid
             // value is the polygon count.
             t.EditPoly(0, [h](dtPoly& p) { p.neis[0] = static_cast<unsigned short>(h.polyCount + 5); });
         }},
        {"a neighbour that does not share the edge it is named on",
         [h](CraftedTile& t) {
             // Finds the first edge with a neighbour inside the tile and names the next polygon
             // instead, wrapping at the end: of 5 polygons, 2 becomes 3 and 5 becomes 1. The
             // number stays in range, so only comparing the edges themselves can expose it.
             for (int i = 0; i < h.polyCount; ++i) {
                 auto p = t.Get<dtPoly>(t.polys + sizeof(dtPoly) * static_cast<size_t>(i));
                 for (int j = 0; j < p.vertCount; ++j)
                     if (p.neis[j] != 0 && !(p.neis[j] & DT_EXT_LINK)) {
                         p.neis[j] = static_cast<unsigned short>(p.neis[j] % h.polyCount + 1);
                         t.Set(t.polys + sizeof(dtPoly) * static_cast<size_t>(i), p);
                         return;
                     }
             }
         }},
        {"a polygon turned inside out",
         [](CraftedTile& t) { t.EditPoly(0, [](dtPoly& p) { std::swap(p.verts[0], p.verts[1]); }); }},
        {"a vertex far outside the bounds", [](CraftedTile& t) { t.Set(t.verts, 1e30f); }},
        {"a detail sub-mesh past the triangles",
         [h](CraftedTile& t) {
             auto d = t.Get<dtPolyDetail>(t.detailMeshes);
             // The sub-mesh keeps its length but now starts just past the last triangle.
             d.triBase = static_cast<unsigned>(h.detailTriCount);
             t.Set(t.detailMeshes, d);
         }},
        {"a polygon without detail triangles",
         [](CraftedTile& t) {
             auto d = t.Get<dtPolyDetail>(t.detailMeshes);
             d.triCount = 0;
             t.Set(t.detailMeshes, d);
         }},
        {"no detail triangle on a polygon's boundary",
         [](CraftedTile& t) {
             const auto d = t.Get<dtPolyDetail>(t.detailMeshes);
             // The fourth byte of a detail triangle holds its edge flags. Clearing it for the
             // whole first sub-mesh leaves that polygon with no edge marked as boundary.
             for (unsigned i = 0; i < d.triCount; ++i)
                 t.Set(t.detailTris + 4 * (d.triBase + i) + 3, static_cast<unsigned char>(0));
         }},
        {"a detail triangle corner past its sub-mesh",
         [](CraftedTile& t) { t.Set(t.detailTris, static_cast<unsigned char>(250)); }},
        {"a bounding-volume leaf past the polygons",
         [h](CraftedTile& t) {
             const size_t at = t.FirstNode(true);
             auto n = t.Get<dtBVNode>(at);
             // One past the last polygon, yet not negative, so the node still reads as a leaf.
             n.i = h.polyCount;
             t.Set(at, n);
         }},
        {"a bounding-volume escape past the end",
         [](CraftedTile& t) {
             const size_t at = t.FirstNode(false);
             auto n = t.Get<dtBVNode>(at);
             // An inner node's number is negated to get how many nodes to skip, and the negative
             // of INT_MIN does not fit an int.
             n.i = INT_MIN;
             t.Set(at, n);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder cache;
        Baked(cache.Path());
        const std::filesystem::path file = Files(cache.Path()).at(0);
        const std::string stored = ReadFile(file);
        // Each case starts from its own copy of the good tile, so edits do not pile up.
        CraftedTile crafted = good;
        c.craft(crafted);
        // A case that found nothing to edit, such as a mesh without inner neighbours, would
        // otherwise store a good tile and test nothing.
        ASSERT_NE(crafted.bytes, good.bytes);
        // Stored under the key the same scene will ask for, so the next bake finds it. An empty
        // string means that the write went well.
        ASSERT_EQ(NavMeshCache::Write(cache.Path(), KeyOf(file),
                                      reinterpret_cast<const unsigned char*>(crafted.bytes.data()),
                                      crafted.bytes.size()),
                  "");

        Log::Ring().Clear();
        Baked again(cache.Path());
        ASSERT_TRUE(again.ok);
        EXPECT_FALSE(Log::Ring().Contains(kReadBack));
        EXPECT_EQ(Log::Ring().Count("navmesh cache: "), 1u) << "one line says why";
        EXPECT_TRUE(Log::Ring().Contains("is damaged (")) << "the tile's own check caught it";
        // Comparing inside EXPECT_TRUE keeps a failure from printing two long binary strings.
        EXPECT_TRUE(again.Bytes() == fresh);
        EXPECT_TRUE(ReadFile(file) == stored) << "the bake wrote the file anew";
    }
}

// Every changed number of a tile's header is either refused by the check or one Detour does
// not read (the tile's user id); the sweep stands for files made by another build or by hand.
TEST(NavMeshCacheTest, EveryChangedWholeNumberOfATilesHeaderIsRefusedUnlessDetourIgnoresIt) {
    Baked reference("");
    const CraftedTile good(reference.t.World());
    // Returns the check's complaint about the bytes; an empty string means that they were
    // accepted.
    const auto ok = [](const std::string& bytes) {
        return NavMeshCache::CheckTile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    };
    ASSERT_EQ(ok(good.bytes), "");
    constexpr size_t kUserId = offsetof(dtMeshHeader, userId);
    int refused = 0;
    // The header begins with whole numbers of four bytes each, up to and including offMeshBase;
    // the floats after it are not swept.
    for (size_t field = 0; field <= offsetof(dtMeshHeader, offMeshBase); field += 4) {
        const int was = good.Get<int>(field);
        // The values are worked out in 64 bits so that adding one or doubling cannot overflow.
        // Those equal to the present value or outside an int are skipped below.
        for (const int64_t value : {int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{was} - 1, int64_t{was} + 1,
                                    int64_t{was} * 2, int64_t{INT_MAX}, int64_t{INT_MIN}}) {
            if (value == was || value < INT_MIN || value > INT_MAX) continue;
            CraftedTile t = good;
            t.Set(field, static_cast<int>(value));
            SCOPED_TRACE(testing::Message() << "header byte " << field << " = " << value);
            if (field == kUserId) {
                EXPECT_EQ(ok(t.bytes), "");
                continue;
            }
            EXPECT_NE(ok(t.bytes), "");
            ++refused;
        }
    }
    // Guards against a sweep that skips nearly everything. Fourteen fields besides the user id,
    // with at most eight values each, allow 112 refusals.
    EXPECT_GT(refused, 100);
    // Lengths on both sides of the header's end: nothing, a single number, one byte short of a
    // header, a header with no mesh after it, and a tile missing its last four bytes.
    for (size_t cut :
         {size_t{0}, size_t{4}, sizeof(dtMeshHeader) - 1, sizeof(dtMeshHeader), good.bytes.size() - 4})
        EXPECT_NE(ok(good.bytes.substr(0, cut)), "") << cut << " bytes";
}

TEST(NavMeshCacheTest, AFifoInTheCachesPlaceIsBakedOverWithoutWaitingForAWriter) {
    TempFolder cache;
    Baked(cache.Path());
    const std::filesystem::path file = Files(cache.Path()).at(0);
    std::filesystem::remove(file);
    // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
    // does here. A bake that opened it that way would hang the test.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    Log::Ring().Clear();
    Baked again(cache.Path());
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(Log::Ring().Contains("is not a regular file; baking again"));
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "the bake put a file in its place";
}

TEST(NavMeshCacheTest, AFileStoredUnderAnotherKeyIsNotTaken) {
    TempFolder cache;
    Baked(cache.Path(), {0, 0, 0});
    // Taken while the folder holds one file, so it is certain which bake it belongs to.
    const std::filesystem::path boxAtOrigin = Files(cache.Path()).at(0);
    Baked(cache.Path(), {5, 0, 5});
    // The second bake's file now holds the first one's bytes: whole and undamaged, but for another
    // input.
    for (const auto& f : Files(cache.Path()))
        if (f != boxAtOrigin)
            std::filesystem::copy_file(boxAtOrigin, f, std::filesystem::copy_options::overwrite_existing);
    Log::Ring().Clear();
    Baked moved(cache.Path(), {5, 0, 5});
    EXPECT_FALSE(Log::Ring().Contains(kReadBack));
    glm::vec3 out;
    // With the box at the origin this point would be open floor, so finding none shows that the
    // copied mesh was not used.
    EXPECT_FALSE(moved.t.World().NearestPoint({5, 0, 5}, 0.01f, out));
}

TEST(NavMeshCacheTest, AnUnwritableCacheFolderWarnsAndTheBakeStillSucceeds) {
    TempFolder temp;
    // A regular file stands where a folder would be needed, so the cache folder below it cannot be
    // made.
    const std::filesystem::path notAFolder = temp / "file";
    WriteFile(notAFolder, "taken");
    Log::Ring().Clear();
    Baked baked(notAFolder / "cache");
    EXPECT_TRUE(baked.ok);
    EXPECT_GT(baked.t.World().PolyCount(), 0);
    EXPECT_TRUE(Log::Ring().Contains("navmesh cache: cannot make"));
}

}  // namespace
}  // namespace engine
