/*
 * Turns a scene's active floors and obstacles into one Detour tile and moves agents' nodes over it
 * with a Detour crowd. Bake gathers a BakeInput, whose hash finds a cached tile or, failing that,
 * sends it through BuildTileData; mesh, query and crowd are then installed together and the
 * registered agents placed. Path queries and agents share the crowd's filter 0, so both see the
 * same polygons. Step hands outside changes to the crowd first, then copies positions back to the
 * nodes. A crowdIndex_ of -1 marks an agent that is registered but not in the crowd.
 */
#include "engine/nav/NavMeshWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace engine {
namespace {

// Snap passes polygon references out through an unsigned int; a Detour built with 64-bit
// references would have them cut short there.
static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "poly refs are passed as unsigned int");

// BuildTileData sets this bit on walkable polygons and Bake makes the crowd's filter ask for it,
// so a polygon without it does not exist for snapping, paths or agents.
constexpr unsigned short kWalkableFlag = 1;
// Must not exceed DT_VERTS_PER_POLYGON, or dtCreateNavMeshData refuses the mesh.
constexpr int kMaxVertsPerPoly = 6;
constexpr int kMaxGridCells = 2048;      // per side: 400 m at the default cell size
constexpr int kQueryMaxNodes = 2048;     // search nodes of the path queries
constexpr float kMinRegionArea = 8 * 8;  // cells: smaller islands are dropped
// Cells: a region smaller than 400 cells is merged into a neighbour where Recast can do so.
constexpr float kMergeRegionArea = 20 * 20;
constexpr float kEdgeMaxLength = 12.0f;        // metres
constexpr float kEdgeMaxError = 1.3f;          // cells
constexpr float kDetailSampleDist = 6.0f;      // cells
constexpr float kDetailSampleMaxError = 1.0f;  // cell heights
// Search box for snapping a point onto the mesh: first close by, then anywhere in reach.
constexpr float kNearHalfExtentXZ = 2.0f;
constexpr float kNearHalfExtentY = 4.0f;
constexpr float kFarHalfExtent = 1000.0f;
// An agent closer than this counts as arrived even with a zero stopping distance (the crowd
// slows down on approach and would otherwise creep towards the goal for ever).
constexpr float kArriveEpsilon = 0.05f;
// Within this much of its goal an agent steers straight at it: the crowd's velocity sampling
// shies away from mesh edges and would stall an agent short of a goal near a wall or obstacle.
// Separation from other agents stays on.
constexpr float kFinalApproach = 1.0f;
// A crowd step (NavMeshWorld::kCrowdStep) never covers more than kMaxCrowdStep (a long frame is
// not integrated in one leap); kStepSlack absorbs frame-time jitter.
constexpr float kMaxCrowdStep = 0.1f;
constexpr float kStepSlack = 1e-3f;
// An arrived agent pushed this much further than its stopping distance walks back.
constexpr float kReturnSlack = 0.5f;
// The node moved by someone else when it is this far from where the crowd put it.
constexpr float kMovedEpsilon = 1e-3f;

/// Recast's build log, forwarded to ours (only warnings and errors are worth reading).
class BakeContext : public rcContext {
public:
    BakeContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        // A negative length becomes an empty message instead of wrapping round to a huge size_t.
        const std::string text(msg, static_cast<size_t>(std::max(len, 0)));
        // Growing a buffer that was sized by a guess is bookkeeping, not a problem of the mesh.
        if (text.find("Expanding max") != std::string::npos) {
            Log::Debug("navmesh bake: " + text);
            return;
        }
        Log::Warningf("navmesh bake: {}", text);
    }
};

// Recast objects have to go back through their own free functions; the pointer's type picks the
// overload, so one deleter serves all five kinds.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

/// Navmesh data from dtCreateNavMeshData until dtNavMesh takes ownership of it.
struct NavData {
    unsigned char* data = nullptr;
    int size = 0;
    // dtFree suits both sources of the pointer: dtCreateNavMeshData, and the dtAlloc that Bake
    // uses for a cached tile.
    ~NavData() { dtFree(data); }
    // Hands the pointer over without freeing it; the destructor then finds null and does nothing.
    unsigned char* Release() {
        unsigned char* d = data;
        data = nullptr;
        return d;
    }
};

glm::vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

// Leaves y out, because a node keeps its own height while mesh points lie on the mesh: (3, 5, 4)
// and (0, 0, 0) are 5 apart.
float GroundDistance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

/// A footprint cut out of the walkable area: a convex outline (x, y, z triples) and the band
/// of heights it blocks.
struct Cutout {
    std::vector<float> outline;
    float low = 0.0f;
    float high = 0.0f;
};

/// Everything a bake is made from. The cache key covers all of it.
struct BakeInput {
    // Only the three agent sizes go into the key from here; cell sizes and slope reach it through
    // `cfg`, and the cache folder and crowd limits do not shape the tile.
    NavBakeSettings settings;
    rcConfig cfg{};
    std::vector<float> verts;
    std::vector<int> tris;
    int nverts = 0;
    int ntris = 0;
    std::vector<Cutout> cutouts;

    uint64_t CacheKey() const {
        NavMeshCache::Key k;
        // The library's data version and the bake's own constants join the key, so a change
        // of either never reads a mesh baked the old way.
        const int version[] = {DT_NAVMESH_VERSION, kWalkableFlag, kMaxVertsPerPoly};
        k.Add(version, sizeof(version));
        const float fixed[] = {kMinRegionArea, kMergeRegionArea,  kEdgeMaxLength,
                               kEdgeMaxError,  kDetailSampleDist, kDetailSampleMaxError};
        k.Add(fixed, sizeof(fixed));
        // `cfg` has these only in whole cells, while the tile stores metres: heights of 1.9 and
        // 2.0 are both 10 cells of 0.2 but give different tiles.
        const float agent[] = {settings.agentHeight, settings.agentRadius, settings.agentMaxClimb};
        k.Add(agent, sizeof(agent));
        // Hashing the raw bytes works because rcConfig holds nothing but 4-byte ints and floats,
        // without padding, and Bake zero-initialises the fields it does not set.
        k.Add(&cfg, sizeof(cfg));
        k.Add(verts);
        k.Add(tris);
        // Each outline is hashed with its length in front, so corners cannot slide from one
        // outline to the next and leave the key the same. Order counts too: the same shapes
        // gathered in another order make another key and a new bake.
        for (const Cutout& c : cutouts) {
            k.Add(c.outline);
            k.Add(&c.low, sizeof(c.low));
            k.Add(&c.high, sizeof(c.high));
        }
        return k.Value();
    }
};

/// Voxelises the input and builds the tile data of its navmesh; logs and returns false on
/// failure.
bool BuildTileData(const BakeInput& in, NavData& data) {
    BakeContext ctx;
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, in.cfg.width, in.cfg.height, in.cfg.bmin, in.cfg.bmax,
                                       in.cfg.cs, in.cfg.ch)) {
        Log::Error("navmesh bake failed: no heightfield");
        return false;
    }
    // One area per triangle, unwalkable to begin with. The call below raises only those within the
    // slope limit; the steep ones are still rasterised and stay in the way as solid ground.
    std::vector<unsigned char> areas(static_cast<size_t>(in.ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, in.cfg.walkableSlopeAngle, in.verts.data(), in.nverts, in.tris.data(),
                            in.ntris, areas.data());
    // The climb height is the merge threshold here: where two spans join with their tops no
    // further apart than this, the walkable area wins.
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), in.nverts, in.tris.data(), areas.data(), in.ntris,
                              *solid, in.cfg.walkableClimb)) {
        Log::Error("navmesh bake failed: rasterisation");
        return false;
    }
    // The order matters. The first filter lets agents step onto low things beside walkable ground;
    // the next two then take away spans next to a drop higher than the climb and spans without
    // headroom, including any the first one let in.
    rcFilterLowHangingWalkableObstacles(&ctx, in.cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, in.cfg.walkableHeight, in.cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, in.cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, in.cfg.walkableHeight, in.cfg.walkableClimb, *solid, *chf)) {
        Log::Error("navmesh bake failed: compact heightfield");
        return false;
    }
    // The compact field has its own copy of what later stages read, so the voxels can go now to
    // keep peak memory down.
    solid.reset();

    // Obstacles are cut out before the erosion, so agents keep their radius from them too.
    for (const Cutout& c : in.cutouts)
        rcMarkConvexPolyArea(&ctx, c.outline.data(), static_cast<int>(c.outline.size() / 3), c.low, c.high,
                             RC_NULL_AREA, *chf);
    // Eroding by the radius lets an agent be treated as a point: the mesh ends where its centre
    // may still go. Regions are grown from the distance field, so that has to be built first. The
    // 0 is the border size, as a lone tile has no neighbour to overlap.
    if (!rcErodeWalkableArea(&ctx, in.cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, in.cfg.minRegionArea, in.cfg.mergeRegionArea)) {
        Log::Error("navmesh bake failed: regions");
        return false;
    }
    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, in.cfg.maxSimplificationError, in.cfg.maxEdgeLen, *cset)) {
        Log::Error("navmesh bake failed: contours");
        return false;
    }
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, in.cfg.maxVertsPerPoly, *pmesh)) {
        Log::Error("navmesh bake failed: polygons");
        return false;
    }
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Detail heights are sampled from the compact heightfield, which is why `chf` has to live this
    // long.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, in.cfg.detailSampleDist,
                                         in.cfg.detailSampleMaxError, *dmesh)) {
        Log::Error("navmesh bake failed: detail mesh");
        return false;
    }
    // Caught here because dtCreateNavMeshData refuses an empty mesh as well, and its message below
    // would then give the wrong cause.
    if (pmesh->npolys == 0) {
        Log::Warning("navmesh bake failed: nothing walkable (surfaces too small or fully covered)");
        return false;
    }
    // Recast leaves the flags at zero, and a polygon with zero flags passes no filter.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // Fields not set below stay zero: there are no off-mesh connections, and the tile sits at (0,
    // 0, 0), which NavMeshCache::CheckTile demands when the bytes are read back.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Metres here, not the cell counts held in `cfg`.
    params.walkableHeight = in.settings.agentHeight;
    params.walkableRadius = in.settings.agentRadius;
    params.walkableClimb = in.settings.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = in.cfg.cs;
    params.ch = in.cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &data.data, &data.size)) {
        Log::Error("navmesh bake failed: navmesh data (mesh too large for one tile?)");
        return false;
    }
    return true;
}

}  // namespace

void NavMeshWorld::FillAvoidance(dtObstacleAvoidanceParams& p) {
    // The library's "medium" preset (11 samples a step, against 30 for "good"), with a longer
    // look ahead: enough for walkers on a shop floor, and the sampling is most of the crowd's cost.
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    // Belongs to Detour's plain grid sampling; the crowd samples adaptively, with the three values
    // below.
    p.gridSize = 33;
    // 5 directions on 2 rings plus the centre make 5 * 2 + 1 = 11 samples, in a single round.
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
}

// Also frees the tile bytes, which the mesh took over through DT_TILE_FREE_DATA.
void NavMeshWorld::DetourDeleter::operator()(dtNavMesh* p) const {
    dtFreeNavMesh(p);
}
void NavMeshWorld::DetourDeleter::operator()(dtNavMeshQuery* p) const {
    dtFreeNavMeshQuery(p);
}
void NavMeshWorld::DetourDeleter::operator()(dtCrowd* p) const {
    dtFreeCrowd(p);
}

namespace {
// A local static is built on first use, so the folder can be set or read during static
// initialisation, whatever the order of the source files.
std::string& DefaultNavCacheFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

// Reaches only worlds default-constructed afterwards: each of them copies the folder into its
// settings.
void NavMeshWorld::SetDefaultCacheFolder(std::string folder) {
    DefaultNavCacheFolder() = std::move(folder);
}

const std::string& NavMeshWorld::DefaultCacheFolder() {
    return DefaultNavCacheFolder();
}

NavMeshWorld::NavMeshWorld() {
    settings.cacheFolder = DefaultCacheFolder();
}
// Takes the cache folder from `s` as it is; the default folder is not consulted.
NavMeshWorld::NavMeshWorld(const NavBakeSettings& s) : settings(s) {}

NavMeshWorld::~NavMeshWorld() {
    // Agents normally leave before their scene's systems go; any left over must not point here.
    for (NavAgent* a : agents_) {
        a->world_ = nullptr;
        a->registryIndex_ = -1;
        a->crowdIndex_ = -1;
    }
}

// Agents stay registered and keep their destinations, so the next Bake can place them again. Query
// and crowd point into the mesh, so the mesh goes last.
void NavMeshWorld::Clear() {
    for (NavAgent* a : agents_) a->crowdIndex_ = -1;
    crowd_.reset();
    query_.reset();
    navMesh_.reset();
    polyCount_ = 0;
}

// The old mesh is dropped before anything is checked, so a bake that fails leaves the world
// without one: FindPath then answers NoMesh, and agents wait outside the crowd for the next bake.
bool NavMeshWorld::Bake(Scene& scene) {
    const auto started = std::chrono::steady_clock::now();
    Clear();

    std::vector<NavSurface*> surfaces;
    std::vector<NavObstacle*> obstacles;
    scene.Root().GetComponentsInChildren(surfaces);
    scene.Root().GetComponentsInChildren(obstacles);
    auto inactive = [](const Behaviour* b) { return !b->IsActiveAndEnabled(); };
    surfaces.erase(std::remove_if(surfaces.begin(), surfaces.end(), inactive), surfaces.end());
    obstacles.erase(std::remove_if(obstacles.begin(), obstacles.end(), inactive), obstacles.end());
    if (surfaces.empty()) {
        Log::Warning("navmesh bake skipped: no active NavSurface in the scene");
        return false;
    }

    // Floors as upward-facing triangles.
    std::vector<float> verts;
    std::vector<int> tris;
    for (const NavSurface* s : surfaces) {
        const auto c = s->WorldCorners();
        // Offset of this surface's corners in the shared list: after a first surface of four
        // corners it is 4, and triangle 0, 2, 3 becomes 4, 6, 7.
        const int base = static_cast<int>(verts.size() / 3);
        for (const auto& p : c) verts.insert(verts.end(), {p.x, p.y, p.z});
        int quad[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (auto& t : quad) {
            // Recast judges slope by the upward part of the normal, so a floor wound the other way
            // would count as unwalkable.
            const glm::vec3 n = glm::cross(c[t[1]] - c[t[0]], c[t[2]] - c[t[0]]);
            if (n.y < 0.0f) std::swap(t[1], t[2]);  // a mirrored node flips the winding
            for (int i : t) tris.push_back(base + i);
        }
    }
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);

    // A lower limit on both cell sizes keeps the divisions below away from zero and negative
    // numbers.
    const float cs = std::max(settings.cellSize, 0.01f);
    const float ch = std::max(settings.cellHeight, 0.01f);
    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Rounding goes to the cautious side: height and radius up, climb down. With cells of 0.2 both
    // ways, a height of 1.9 takes 10 cells, a climb of 0.5 only 2, and a radius of 0.5 takes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(std::max(settings.agentRadius, 0.0f) / cs));
    cfg.maxEdgeLen = static_cast<int>(kEdgeMaxLength / cs);
    cfg.maxSimplificationError = kEdgeMaxError;
    // Already in cells, so the ground covered shrinks with the cell size: 64 cells of 0.25 m are 4
    // square metres.
    cfg.minRegionArea = static_cast<int>(kMinRegionArea);
    cfg.mergeRegionArea = static_cast<int>(kMergeRegionArea);
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // The detail stage takes world units, unlike the contour error above: 6 cells of 0.25 m are
    // 1.5 m.
    cfg.detailSampleDist = cs * kDetailSampleDist;
    cfg.detailSampleMaxError = ch * kDetailSampleMaxError;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // A flat floor has bounds of no height. The margin gives the voxel grid room below it and
    // headroom above: a floor at 0 with a 2 m agent spans -1 to 3.
    cfg.bmin[1] -= 1.0f;
    cfg.bmax[1] += settings.agentHeight + 1.0f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Checked before any voxel memory is allocated. With 0.25 m cells the limit is 2048 * 0.25 =
    // 512 m a side.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > kMaxGridCells || cfg.height > kMaxGridCells) {
        Log::Errorf("navmesh bake failed: grid of {} x {} cells is out of range", cfg.width, cfg.height);
        return false;
    }

    BakeInput in;
    in.settings = settings;
    in.cfg = cfg;
    in.verts = std::move(verts);
    in.tris = std::move(tris);
    in.nverts = nverts;
    in.ntris = ntris;
    std::vector<glm::vec3> outline;
    for (const NavObstacle* o : obstacles) {
        float minY = 0.0f, maxY = 0.0f;
        o->Footprint(outline, minY, maxY);
        // Fewer than three corners enclose no area to cut.
        if (outline.size() < 3) continue;
        Cutout& c = in.cutouts.emplace_back();
        for (const auto& p : outline) c.outline.insert(c.outline.end(), {p.x, p.y, p.z});
        // Ground up to one climb below the obstacle's foot is cut as well: with the foot at 0.3
        // and a climb of 0.4 the band starts at -0.1 and still takes out a floor at 0.
        c.low = minY - settings.agentMaxClimb;
        c.high = maxY;
    }

    // The same input always bakes to the same bytes: read them back when a bake of it is kept.
    const uint64_t key = in.CacheKey();
    const bool caching = !settings.cacheFolder.empty();
    // Serves cached and fresh tiles alike. On failure it returns null and `data` still owns the
    // bytes, so they are freed when it goes out of scope.
    auto makeMesh = [](NavData& data) {
        std::unique_ptr<dtNavMesh, DetourDeleter> mesh(dtAllocNavMesh());
        if (!mesh || dtStatusFailed(mesh->init(data.data, data.size, DT_TILE_FREE_DATA)))
            return decltype(mesh)();
        data.Release();  // the mesh frees it now
        return mesh;
    };
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh;
    bool cached = false;
    if (caching)
        if (auto bytes = NavMeshCache::Read(settings.cacheFolder, key)) {
            NavData data;
            // The mesh will release its bytes with dtFree, so they have to be copied out of the
            // vector into Detour's own memory. If that allocation fails, `cached` stays false and
            // the bake runs.
            data.data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes->size()), DT_ALLOC_PERM));
            if (data.data) {
                std::memcpy(data.data, bytes->data(), bytes->size());
                data.size = static_cast<int>(bytes->size());
                mesh = makeMesh(data);
                cached = mesh != nullptr;
                if (!cached)
                    Log::Warningf("navmesh cache: {} does not load; baking again",
                                  NavMeshCache::FileFor(settings.cacheFolder, key).string());
            }
        }
    if (!cached) {
        NavData data;
        if (!BuildTileData(in, data)) return false;
        // Has to come before makeMesh: afterwards `data` no longer holds the pointer, and Detour
        // has written its polygon links into the same buffer. A failed write costs a warning, not
        // the bake.
        if (caching) {
            const std::string problem =
                NavMeshCache::Write(settings.cacheFolder, key, data.data, static_cast<size_t>(data.size));
            if (!problem.empty()) Log::Warningf("navmesh cache: {}", problem);
        }
        mesh = makeMesh(data);
        if (!mesh) {
            Log::Error("navmesh bake failed: navmesh init");
            return false;
        }
    }
    // Query and crowd are held in locals until both have started, so a failure frees them with the
    // mesh and leaves the members empty rather than half set.
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query(dtAllocNavMeshQuery());
    std::unique_ptr<dtCrowd, DetourDeleter> crowd(dtAllocCrowd());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryMaxNodes)) || !crowd ||
        !crowd->init(std::max(settings.maxAgents, 1), std::max(settings.maxAgentRadius, 0.1f), mesh.get())) {
        Log::Error("navmesh bake failed: query or crowd init");
        return false;
    }
    // Slot 0 is the one AddToCrowd names as obstacleAvoidanceType, so this tuning applies to all
    // agents here.
    dtObstacleAvoidanceParams avoid;
    std::memcpy(&avoid, crowd->getObstacleAvoidanceParams(0), sizeof(avoid));
    FillAvoidance(avoid);
    crowd->setObstacleAvoidanceParams(0, &avoid);
    // Filter 0 also serves Snap and FindPath, so changing it changes what path queries can reach.
    crowd->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);

    navMesh_ = std::move(mesh);
    query_ = std::move(query);
    crowd_ = std::move(crowd);
    const dtNavMesh& built = *navMesh_;
    polyCount_ = built.getTile(0) && built.getTile(0)->header ? built.getTile(0)->header->polyCount : 0;
    // Makes the first Step after a bake run the crowd at once instead of waiting for a full
    // interval.
    pending_ = 0.0f;
    stepNow_ = true;
    bakedAgentRadius_ = settings.agentRadius;
    lastBakeMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::Infof("navmesh baked: {} polys in {:.1f} ms{}", polyCount_, lastBakeMs_,
               cached ? " (read back from the cache)" : "");

    // Comes after the members are set, since AddToCrowd reads the new crowd and query. An agent
    // that cannot be placed is logged and stays registered; the bake still succeeds.
    for (NavAgent* a : agents_) AddToCrowd(*a);
    return true;
}

// Finds the mesh point nearest to `point` within a box. On failure `ref` is 0 and `out` is left as
// it was.
bool NavMeshWorld::Snap(const glm::vec3& point, float halfExtentXZ, glm::vec3& out, unsigned int& ref) const {
    ref = 0;
    if (!query_) return false;
    // The box reaches at least 4 m up and down however narrow it is, so a point held above the
    // floor still finds it; an extent of 1000 applies to the height too.
    const float ext[3] = {halfExtentXZ, std::max(kNearHalfExtentY, halfExtentXZ), halfExtentXZ};
    const float pos[3] = {point.x, point.y, point.z};
    float nearest[3];
    dtPolyRef found = 0;
    // Detour reports success with a zero reference when the box holds no polygon, so both have to
    // be tested.
    if (dtStatusFailed(query_->findNearestPoly(pos, ext, crowd_->getFilter(0), &found, nearest)) || !found)
        return false;
    ref = found;
    out = ToVec(nearest);
    return true;
}

// Only ground distance counts, so a point 3 m above a floor is at distance 0 from it. With a limit
// of 1, a mesh point 0.9 off in both x and z lies in the box but is 1.27 away and is turned down.
bool NavMeshWorld::NearestPoint(const glm::vec3& point, float maxDistance, glm::vec3& out) const {
    unsigned int ref = 0;
    glm::vec3 p;
    if (!Snap(point, std::max(maxDistance, 0.0f), p, ref)) return false;
    if (GroundDistance(p, point) > maxDistance) return false;  // the search box reaches its corners
    out = p;
    return true;
}

// `corners` is filled only for Found, and then holds at least one point; with any other result it
// is empty.
NavMeshWorld::PathResult NavMeshWorld::FindPath(const glm::vec3& from, const glm::vec3& to, float maxSnap,
                                                std::vector<glm::vec3>& corners) const {
    corners.clear();
    if (!query_) return PathResult::NoMesh;
    const float snap = std::max(maxSnap, 0.0f);
    glm::vec3 start, goal;
    unsigned int startRef = 0, goalRef = 0;
    if (!Snap(from, snap, start, startRef) || GroundDistance(start, from) > snap)
        return PathResult::StartOffMesh;
    if (!Snap(to, snap, goal, goalRef) || GroundDistance(goal, to) > snap) return PathResult::GoalOffMesh;

    // Polygon corridor, then the string-pulled corners through it. A corridor that ends short
    // of the goal's polygon is Detour's partial result: the goal lies on another island.
    constexpr int kMaxPolys = 512;
    constexpr int kMaxCorners = 256;
    std::vector<dtPolyRef> polys(kMaxPolys);
    int polyCount = 0;
    const float s[3] = {start.x, start.y, start.z};
    const float g[3] = {goal.x, goal.y, goal.z};
    const dtQueryFilter* filter = crowd_->getFilter(0);
    const dtStatus status =
        query_->findPath(startRef, goalRef, s, g, filter, polys.data(), &polyCount, kMaxPolys);
    // A corridor longer than kMaxPolys is cut off before the goal's polygon, so it counts as
    // Unreachable too.
    if (dtStatusFailed(status) || dtStatusDetail(status, DT_PARTIAL_RESULT) || polyCount == 0 ||
        polys[static_cast<size_t>(polyCount - 1)] != goalRef)
        return PathResult::Unreachable;
    std::vector<float> straight(kMaxCorners * 3);
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(s, g, polys.data(), polyCount, straight.data(), nullptr,
                                                nullptr, &cornerCount, kMaxCorners)))
        return PathResult::Unreachable;
    for (int i = 0; i < cornerCount; ++i) {
        const glm::vec3 c = ToVec(&straight[static_cast<size_t>(i) * 3]);
        if (i == 0 && GroundDistance(c, start) < 1e-4f) continue;  // the start itself
        corners.push_back(c);
    }
    // When start and goal coincide, the only corner was skipped above as the start, so the goal
    // stands in for it.
    if (corners.empty()) corners.push_back(goal);
    return PathResult::Found;
}

// False as well before a bake, or when either end has no mesh within `maxDistance`.
bool NavMeshWorld::PathExists(const glm::vec3& from, const glm::vec3& to, float maxDistance) const {
    std::vector<glm::vec3> corners;
    return FindPath(from, to, maxDistance, corners) == PathResult::Found;
}

// Does nothing for an agent that already belongs to a world. Before the first bake the agent is
// only listed, and Bake places it later.
void NavMeshWorld::Register(NavAgent& agent) {
    if (agent.world_) return;
    agent.world_ = this;
    agent.registryIndex_ = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
    AddToCrowd(agent);
}

void NavMeshWorld::Unregister(NavAgent& agent) {
    if (agent.world_ != this) return;
    RemoveFromCrowd(agent);
    const size_t i = static_cast<size_t>(agent.registryIndex_);
    // The last agent moves into the freed slot, so nothing else shifts: removing slot 1 of 4 puts
    // slot 3 there. If the agent is itself the last, it is copied onto itself, which is why its
    // own index is cleared only at the end.
    agents_[i] = agents_.back();
    agents_[i]->registryIndex_ = static_cast<int>(i);
    agents_.pop_back();
    agent.world_ = nullptr;
    agent.registryIndex_ = -1;
}

// Counts registered agents, including those waiting outside the crowd, since they will want a
// place too. getAgentCount is the size of the crowd's pool, not the number in use.
int NavMeshWorld::CrowdRoom() const {
    const int capacity = crowd_ ? crowd_->getAgentCount() : std::max(settings.maxAgents, 1);
    return std::max(capacity - static_cast<int>(agents_.size()), 0);
}

void NavMeshWorld::AddToCrowd(NavAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ >= 0) return;
    Node* node = agent.GetNode();
    const glm::vec3 at = node->Position();
    glm::vec3 onMesh;
    unsigned int ref = 0;
    if (!Snap(at, kNearHalfExtentXZ, onMesh, ref) && !Snap(at, kFarHalfExtent, onMesh, ref)) {
        Log::Warningf("nav agent {} not placed: no navmesh near ({}, {}, {})", node->Path(), at.x, at.y,
                      at.z);
        return;
    }
    dtCrowdAgentParams p{};
    p.radius = agent.radius;
    p.height = agent.height;
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    p.maxSpeed = std::max(agent.speed, 0.0f);
    // ApplyParams derives both ranges the same way; the two have to stay in step.
    p.collisionQueryRange = agent.radius * kQueryRangeRadii;
    p.pathOptimizationRange = agent.radius * kOptimizeRangeRadii;
    p.separationWeight = 2.0f;
    // Velocity sampling starts with a destination (SendTarget).
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &agent;
    const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
    const int idx = crowd_->addAgent(pos, &p);
    if (idx < 0) {
        Log::Warningf("nav agent {} not placed: the crowd is full ({} agents)", node->Path(),
                      settings.maxAgents);
        return;
    }
    agent.crowdIndex_ = idx;
    // Records what the crowd was just given, so the next ApplyParams finds nothing to send.
    agent.appliedSpeed_ = agent.speed;
    agent.appliedAcceleration_ = agent.acceleration;
    agent.appliedRadius_ = agent.radius;
    agent.appliedHeight_ = agent.height;
    // The node is pulled onto the mesh only in x and z; its height stays as the game set it.
    if (GroundDistance(onMesh, at) > kMovedEpsilon) node->SetPosition({onMesh.x, at.y, onMesh.z});
    // Read back from the node, because Step compares against what the node reports; a difference
    // there would look like an outside move and take the agent out and in again.
    agent.written_ = node->Position();
    // The new crowd agent starts without the avoidance flag. A true left over from before would
    // make SetAvoidance in SendTarget return early and leave sampling off.
    agent.avoiding_ = false;
    // Picks up a destination given before the bake, or kept over a rebake or warp; if the mesh no
    // longer has a point for it, it is forgotten.
    if (agent.hasDestination_ && !SendTarget(agent)) agent.hasDestination_ = false;
}

void NavMeshWorld::RemoveFromCrowd(NavAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
}

// Expects an agent in the crowd. `requested_` is left as asked, so a later rebake can snap it
// afresh; on failure the agent's fields do not change.
bool NavMeshWorld::SendTarget(NavAgent& agent) {
    glm::vec3 target;
    unsigned int ref = 0;
    if (!Snap(agent.requested_, kNearHalfExtentXZ, target, ref) &&
        !Snap(agent.requested_, kFarHalfExtent, target, ref)) {
        Log::Warningf("nav agent {}: no navmesh near destination ({}, {}, {})", agent.GetNode()->Path(),
                      agent.requested_.x, agent.requested_.y, agent.requested_.z);
        return false;
    }
    const float pos[3] = {target.x, target.y, target.z};
    // This only files the request: the path is worked out during later crowd updates, and until
    // then the agent's path is pending.
    if (!crowd_->requestMoveTarget(agent.crowdIndex_, ref, pos)) return false;
    agent.destination_ = target;
    agent.arrived_ = false;
    SetAvoidance(agent, true);
    return true;
}

// Clears the crowd's side only; `hasDestination_` is left to the caller.
void NavMeshWorld::ResetTarget(NavAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ < 0) return;
    crowd_->resetMoveTarget(agent.crowdIndex_);
    SetAvoidance(agent, false);
}

void NavMeshWorld::ApplyParams(NavAgent& agent) {
    if (agent.appliedSpeed_ == agent.speed && agent.appliedAcceleration_ == agent.acceleration &&
        agent.appliedRadius_ == agent.radius && agent.appliedHeight_ == agent.height)
        return;
    // Starting from the crowd's current parameters keeps the update flags, and with them the
    // avoidance bit set by SetAvoidance.
    dtCrowdAgentParams p = crowd_->getAgent(agent.crowdIndex_)->params;
    p.maxSpeed = std::max(agent.speed, 0.0f);
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    p.radius = agent.radius;
    p.height = agent.height;
    p.collisionQueryRange = agent.radius * kQueryRangeRadii;
    p.pathOptimizationRange = agent.radius * kOptimizeRangeRadii;
    crowd_->updateAgentParameters(agent.crowdIndex_, &p);
    // The raw fields are stored, not the clamped values, or a negative speed would differ on each
    // frame and be sent again.
    agent.appliedSpeed_ = agent.speed;
    agent.appliedAcceleration_ = agent.acceleration;
    agent.appliedRadius_ = agent.radius;
    agent.appliedHeight_ = agent.height;
}

// `avoiding_` mirrors the crowd's flag, so the crowd is only touched when the state changes.
void NavMeshWorld::SetAvoidance(NavAgent& agent, bool on) {
    if (agent.avoiding_ == on) return;
    agent.avoiding_ = on;
    dtCrowdAgentParams p = crowd_->getAgent(agent.crowdIndex_)->params;
    if (on)
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    else
        p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    crowd_->updateAgentParameters(agent.crowdIndex_, &p);
}

void NavMeshWorld::OnPhase(FramePhase phase, Scene& scene) {
    if (phase != FramePhase::Physics) return;
    Step(scene.Time().deltaTime);
}

// Works in three stages: take over moved nodes and changed fields, then either glide or update the
// crowd, then write positions back and settle arrivals.
void NavMeshWorld::Step(float dt) {
    if (!crowd_ || agents_.empty() || dt <= 0.0f) return;
    for (NavAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const glm::vec3 now = a->GetNode()->Position();
        a->written_.y = now.y;  // height is the game's own
        // Re-adding starts the agent from rest at the new spot, and AddToCrowd sends its
        // destination again.
        if (GroundDistance(now, a->written_) > kMovedEpsilon) {
            // Someone else moved the node: carry on from there.
            RemoveFromCrowd(*a);
            AddToCrowd(*a);
            if (a->crowdIndex_ < 0) continue;
        }
        ApplyParams(*a);
    }
    // The crowd steps at most every kCrowdStep; frames in between carry each agent on along its
    // velocity, and the next step puts it where the crowd has it.
    pending_ += dt;
    // If the step were 0.05 s, three frames of 0.0165 s would add up to 0.0495, which passes
    // 0.049, so the crowd runs on the third frame and not the fourth.
    if (!stepNow_ && pending_ < kCrowdStep - kStepSlack) {
        for (NavAgent* a : agents_) {
            if (a->crowdIndex_ < 0) continue;
            const float* v = crowd_->getAgent(a->crowdIndex_)->vel;
            if (v[0] == 0.0f && v[2] == 0.0f) continue;
            Node* node = a->GetNode();
            node->SetPosition({a->written_.x + v[0] * dt, a->written_.y, a->written_.z + v[2] * dt});
            // Without this the next Step would take the glide for an outside move and re-add the
            // agent.
            a->written_ = node->Position();
        }
        return;
    }
    // Time beyond the limit is dropped, not caught up: after a 0.25 s frame the crowd advances 0.1
    // s and `pending_` starts again from zero.
    crowd_->update(std::min(pending_, kMaxCrowdStep), nullptr);
    pending_ = 0.0f;
    stepNow_ = false;
    for (NavAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
        Node* node = a->GetNode();
        // `written_` includes the glide since the last step, so this also corrects any drift from
        // the crowd's own position.
        if (ag->npos[0] != a->written_.x || ag->npos[2] != a->written_.z) {
            // Standing agents leave their node's transform untouched.
            node->SetPosition({ag->npos[0], a->written_.y, ag->npos[2]});
            a->written_ = node->Position();
        }
        if (!a->hasDestination_) continue;
        const float stop = std::max(a->stoppingDistance, kArriveEpsilon);
        if (a->arrived_) {
            // With a stopping distance of 0.1 the agent stays put until it is more than 0.6 away,
            // so light jostling does not set it walking. SendTarget clears `arrived_`.
            if (GroundDistance(a->written_, a->destination_) > stop + kReturnSlack) SendTarget(*a);
            continue;
        }
        // Until the path is valid the remaining distance is a straight line, which could pass for
        // an arrival at a goal just behind a wall.
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        const float remaining = AgentRemainingDistance(*a);
        // With a stop of 0.1, sampling ends inside 1 m; with a stop of 3 it stays on up to the 3 m
        // where the agent arrives.
        SetAvoidance(*a, remaining >= std::max(kFinalApproach, stop));
        if (remaining > stop) continue;
        a->arrived_ = true;
        // The pushed-away test above measures from here; against an unreachable goal it would send
        // the agent off again after each arrival.
        a->destination_ = ToVec(ag->corridor.getTarget());  // the reachable end of a partial path
        crowd_->resetMoveTarget(a->crowdIndex_);
        SetAvoidance(*a, false);
        // Resetting the target alone would let the agent brake over several steps. Zeroed
        // velocities stop it now, keep the glide frames from carrying it on and make its reported
        // velocity zero.
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
}

glm::vec3 NavMeshWorld::AgentVelocity(const NavAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0) return glm::vec3(0.0f);
    return ToVec(crowd_->getAgent(agent.crowdIndex_)->vel);
}

// Arrival is tested first, because arriving resets the crowd's target and its state then says
// nothing about the path. An agent outside the crowd counts as pending while it has a destination.
bool NavMeshWorld::AgentPathPending(const NavAgent& agent) const {
    if (!agent.hasDestination_ || agent.arrived_) return false;
    if (!crowd_ || agent.crowdIndex_ < 0) return true;
    const unsigned char s = crowd_->getAgent(agent.crowdIndex_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshWorld::AgentHasPath(const NavAgent& agent) const {
    if (!agent.hasDestination_ || !crowd_ || agent.crowdIndex_ < 0) return false;
    // An arrived agent has no target in the crowd any more, but still counts as having its path.
    return agent.arrived_ || crowd_->getAgent(agent.crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

// Adds up the legs between corners: from (0, 0) by way of (3, 0) to (3, 4) on the ground is 3 + 4
// = 7.
float NavMeshWorld::AgentRemainingDistance(const NavAgent& agent) const {
    if (!agent.hasDestination_) return 0.0f;
    const glm::vec3 here = agent.GetNode()->Position();
    if (!crowd_ || agent.crowdIndex_ < 0) return GroundDistance(here, agent.destination_);
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    if (agent.arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return GroundDistance(here, agent.destination_);
    // The crowd keeps the next few corners of the path; the path's end is the (possibly
    // nearer, for an unreachable goal) target of the corridor.
    glm::vec3 from = ToVec(ag->npos);
    float total = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i) {
        const glm::vec3 c = ToVec(&ag->cornerVerts[i * 3]);
        total += GroundDistance(from, c);
        from = c;
        // The end corner is the target itself, so there is nothing left to add.
        if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) return total;
    }
    // The last known corner is not the end, so the rest is taken as a straight line; the sum can
    // fall short of the real walk but not exceed it. With no corners it is the direct distance to
    // the target.
    return total + GroundDistance(from, ToVec(ag->corridor.getTarget()));
}

}  // namespace engine
