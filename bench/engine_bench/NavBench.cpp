// Crowd steering through our NavAgent layer against the bare library on the same mesh, with the
// same agents, the same back-and-forth errands and the same work: the crowd's preset, ranges and
// twenty steps a second, agents carried along their velocity in the frames between.
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace {

using namespace engine;

// Both benchmarks read these values, so a change here keeps the two comparable.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeed = 4.0f;
constexpr float kAcceleration = 8.0f;
constexpr float kRadius = 0.4f;
constexpr float kStop = 0.1f;
constexpr int kWarmUpFrames = 30;

/// A 60 x 40 floor with a grid of shop-like obstacles between a west and an east line of spots.
void BuildFloor(Scene& scene) {
    scene.CreateNode("Floor")->AddComponent<NavSurface>()->size = {60.0f, 0.0f, 40.0f};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            // Shelf centres fall at x -12, -4, 4 and 12 and z -10, 0 and 10, well inside the spots
            // at x -26 and 26, so each crossing has to pass the grid.
            Node* n = scene.CreateNode("Shelf");
            n->SetPosition({-12.0f + 8.0f * i, 0.0f, -10.0f + 10.0f * j});
            n->AddComponent<NavObstacle>()->size = {2.0f, 2.0f, 5.0f};
        }
}

/// Agent k walks between its west spot and an east spot of another row, so paths cross.
glm::vec3 Spot(int k, int n, bool east) {
    // Stepping by 7 gives each agent its own east row as long as n is not a multiple of 7. With n
    // = 50, agent 1 starts in row 1 (z -17.28) and heads for row 7 (z -12.96), while agent 8 heads
    // for row 6.
    const int row = east ? (k * 7) % n : k;
    const float z = -18.0f + 36.0f * static_cast<float>(row) / static_cast<float>(n);
    return {east ? 26.0f : -26.0f, 0.0f, z};
}

void BM_CrowdUpdate(benchmark::State& state) {
    // Keeps info messages out of the run; the level is put back to info at the end.
    Log::SetLevel("warn");
    const int n = static_cast<int>(state.range(0));
    Scene scene;
    BuildFloor(scene);
    auto& world = scene.GetOrAddSystem<NavMeshWorld>();
    // The floor and shelves must already be in the scene, since the bake works from what it finds
    // there.
    world.Bake(scene);
    std::vector<NavAgent*> agents;
    std::vector<bool> goingEast(static_cast<size_t>(n), true);
    for (int k = 0; k < n; ++k) {
        Node* node = scene.CreateNode("Agent");
        node->SetPosition(Spot(k, n, false));
        auto* a = node->AddComponent<NavAgent>();
        a->speed = kSpeed;
        a->acceleration = kAcceleration;
        a->radius = kRadius;
        a->stoppingDistance = kStop;
        a->SetDestination(Spot(k, n, true));
        agents.push_back(a);
    }
    int64_t arrivals = 0;
    // Sends an agent back the other way as soon as it arrives, so the crowd keeps walking however
    // many iterations are run.
    auto errands = [&] {
        for (int k = 0; k < n; ++k)
            if (agents[static_cast<size_t>(k)]->ReachedDestination()) {
                ++arrivals;
                goingEast[static_cast<size_t>(k)] = !goingEast[static_cast<size_t>(k)];
                agents[static_cast<size_t>(k)]->SetDestination(Spot(k, n, goingEast[static_cast<size_t>(k)]));
            }
    };
    for (int f = 0; f < kWarmUpFrames; ++f) {
        scene.Step(kDt);
        errands();
    }
    // Arrivals of the warm-up are dropped, so the counter below is arrivals per measured frame.
    arrivals = 0;
    for (auto _ : state) {
        scene.Step(kDt);
        errands();
    }
    state.counters["arrivals"] =
        benchmark::Counter(static_cast<double>(arrivals), benchmark::Counter::kAvgIterations);
    Log::SetLevel("info");
}
BENCHMARK(BM_CrowdUpdate)->Arg(50)->Unit(benchmark::kMicrosecond);

// Detour objects come from the library's own allocator and must go back through its free
// functions, not `delete`.
struct CrowdFree {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
struct QueryFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// The scene serves only to bake the same mesh and is never stepped, so the engine's agent layer
// takes no part. It must outlive the query and the crowd, which use its mesh; being declared
// first, it is destroyed last.
void BM_RawCrowdUpdate(benchmark::State& state) {
    Log::SetLevel("warn");
    const int n = static_cast<int>(state.range(0));
    Scene scene;
    BuildFloor(scene);
    auto& world = scene.GetOrAddSystem<NavMeshWorld>();
    world.Bake(scene);
    dtNavMesh* mesh = world.RawNavMesh();

    std::unique_ptr<dtNavMeshQuery, QueryFree> query(dtAllocNavMeshQuery());
    query->init(mesh, 2048);
    std::unique_ptr<dtCrowd, CrowdFree> crowd(dtAllocCrowd());
    // Room for 256 agents of radius up to 1.0, so the benchmark's argument must not go above 256.
    crowd->init(256, 1.0f, mesh);
    dtObstacleAvoidanceParams avoid;
    // The library hands its preset out read-only, so it is copied, adjusted by the engine's own
    // function and stored back in slot 0.
    std::memcpy(&avoid, crowd->getObstacleAvoidanceParams(0), sizeof(avoid));
    NavMeshWorld::FillAvoidance(avoid);
    crowd->setObstacleAvoidanceParams(0, &avoid);
    crowd->getEditableFilter(0)->setIncludeFlags(1);
    const dtQueryFilter* filter = crowd->getFilter(0);

    // Snaps a point to the mesh, leaving the snapped position in `out`, then sends agent `idx`
    // there. An `idx` of -1 only snaps, which gives a start position before the agent exists.
    auto request = [&](int idx, const glm::vec3& p, float* out) {
        const float ext[3] = {2.0f, 4.0f, 2.0f};
        const float pos[3] = {p.x, p.y, p.z};
        dtPolyRef ref = 0;
        query->findNearestPoly(pos, ext, filter, &ref, out);
        if (idx >= 0) crowd->requestMoveTarget(idx, ref, out);
    };
    std::vector<int> ids;
    std::vector<bool> goingEast(static_cast<size_t>(n), true);
    std::vector<float> targets(static_cast<size_t>(n) * 3);
    for (int k = 0; k < n; ++k) {
        // Zeroed fields select avoidance preset 0 and filter 0, the two set up above.
        dtCrowdAgentParams p{};
        p.radius = kRadius;
        p.height = 2.0f;
        p.maxAcceleration = kAcceleration;
        p.maxSpeed = kSpeed;
        p.collisionQueryRange = kRadius * NavMeshWorld::kQueryRangeRadii;
        p.pathOptimizationRange = kRadius * NavMeshWorld::kOptimizeRangeRadii;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                        DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        float start[3];
        request(-1, Spot(k, n, false), start);
        const int idx = crowd->addAgent(start, &p);
        ids.push_back(idx);
        request(idx, Spot(k, n, true), &targets[static_cast<size_t>(k) * 3]);
    }
    // What any game needs of a crowd each frame: read positions back and notice arrivals.
    std::vector<float> positions(static_cast<size_t>(n) * 3);
    // Seeded from the crowd because the frames between its steps add to these positions rather
    // than set them.
    for (int k = 0; k < n; ++k)
        dtVcopy(&positions[static_cast<size_t>(k) * 3], crowd->getAgent(ids[static_cast<size_t>(k)])->npos);
    int64_t arrivals = 0;
    float pending = 0.0f;
    auto frame = [&] {
        pending += kDt;
        // At twenty steps a second, two 1/60 s frames only carry the agents and the third runs the
        // crowd. The small tolerance keeps rounding in the sum from pushing that step to a fourth
        // frame.
        if (pending < NavMeshWorld::kCrowdStep - 1e-3f) {
            for (int k = 0; k < n; ++k) {
                const float* v = crowd->getAgent(ids[static_cast<size_t>(k)])->vel;
                float* out = &positions[static_cast<size_t>(k) * 3];
                // Only x and z are carried along; the height waits for the next crowd step.
                out[0] += v[0] * kDt;
                out[2] += v[2] * kDt;
            }
            benchmark::DoNotOptimize(positions.data());
            return;
        }
        crowd->update(pending, nullptr);
        pending = 0.0f;
        for (int k = 0; k < n; ++k) {
            const dtCrowdAgent* ag = crowd->getAgent(ids[static_cast<size_t>(k)]);
            float* out = &positions[static_cast<size_t>(k) * 3];
            // Replaces the carried estimate with the crowd's own position, so its error cannot
            // build up from step to step.
            dtVcopy(out, ag->npos);
            const float* t = &targets[static_cast<size_t>(k) * 3];
            // Compares squared distances on the ground plane, against the snapped target rather
            // than the raw spot: within 0.1 means a square of at most 0.01.
            if (dtVdist2DSqr(ag->npos, t) <= kStop * kStop) {
                ++arrivals;
                goingEast[static_cast<size_t>(k)] = !goingEast[static_cast<size_t>(k)];
                request(ids[static_cast<size_t>(k)], Spot(k, n, goingEast[static_cast<size_t>(k)]),
                        &targets[static_cast<size_t>(k) * 3]);
            }
        }
        benchmark::DoNotOptimize(positions.data());
    };
    // Runs the same 30 frames as the engine's benchmark, about ten crowd steps, so agents are
    // already under way when timing starts.
    for (int f = 0; f < kWarmUpFrames; ++f) frame();
    arrivals = 0;
    for (auto _ : state) frame();
    state.counters["arrivals"] =
        benchmark::Counter(static_cast<double>(arrivals), benchmark::Counter::kAvgIterations);
    Log::SetLevel("info");
}
BENCHMARK(BM_RawCrowdUpdate)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
