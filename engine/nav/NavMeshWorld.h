#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneSystem.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
struct dtObstacleAvoidanceParams;

namespace engine {

class NavAgent;

/// Bake parameters of a navmesh; lengths in metres, angles in degrees.
struct NavBakeSettings {
    float cellSize = 0.2f;        ///< horizontal voxel size
    float cellHeight = 0.1f;      ///< vertical voxel size
    float agentRadius = 0.4f;     ///< walls and obstacles stay this far from agent centres
    float agentHeight = 2.0f;     ///< clearance an agent needs under overhangs
    float agentMaxClimb = 0.4f;   ///< highest step an agent walks up
    float agentMaxSlope = 45.0f;  ///< steepest walkable floor
    int maxAgents = 128;          ///< crowd capacity; further agents wait outside with a warning
    /// Typical largest agent radius: the crowd's neighbour grid has cells of three times this,
    /// and a query visits every agent in the cells it touches, so cells sized to the agents
    /// keep crowded floors cheap.
    float maxAgentRadius = 1.0f;
    /// Folder where baked meshes are kept by their input and read back by a later bake of the
    /// same floors and obstacles; empty: every bake voxelises (tests and tools).
    std::string cacheFolder;
};

/// The navmesh of a scene and the crowd that steers its NavAgents. `Bake` builds a single-tile
/// mesh from the scene's active NavSurfaces minus its NavObstacles; agents move in the physics
/// step of each frame (the crowd steers twenty times a second, carrying agents along their
/// velocity in the frames between). Owned by the scene (`scene.GetOrAddSystem<NavMeshWorld>()`).
class NavMeshWorld : public SceneSystem {
public:
    NavMeshWorld();
    explicit NavMeshWorld(const NavBakeSettings& settings);
    ~NavMeshWorld() override;
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    /// Settings for the next bake; a new world's cache folder is DefaultCacheFolder().
    NavBakeSettings settings;

    /// The crowd's step, seconds: steering, avoidance and collisions twenty times a second are
    /// plenty for walkers (a shopper at 4 m/s covers 20 cm a step), at a third of the cost of
    /// every frame at 60 Hz. Public with the two ranges below so that a benchmark of the bare
    /// library does the same work.
    static constexpr float kCrowdStep = 1.0f / 20.0f;
    /// Other agents and mesh edges an agent heeds lie within this many of its radii; the walls
    /// and the six nearest others within it are what its velocity sampling and collisions test
    /// against, so the range prices every agent's step.
    static constexpr float kQueryRangeRadii = 8.0f;
    /// Straight shortcuts along the path are looked for this many radii ahead.
    static constexpr float kOptimizeRangeRadii = 30.0f;
    /// The velocity-sampling preset every agent of the crowd uses.
    static void FillAvoidance(dtObstacleAvoidanceParams& p);

    /// The cache folder that worlds made from now on start with (a program sets it for its
    /// run; empty by default, so tests and tools always bake).
    static void SetDefaultCacheFolder(std::string folder);
    static const std::string& DefaultCacheFolder();

    /// Builds the navmesh from the scene, replacing any previous one, and puts every enabled
    /// agent into the new crowd where it stands (with its destination re-snapped). Logs the
    /// polygon count and the time taken. On failure (no surface, nothing walkable) logs, leaves
    /// no mesh and keeps the agents waiting; returns false.
    bool Bake(Scene& scene);
    /// Drops the mesh and the crowd; enabled agents wait for the next bake.
    void Clear();

    bool IsBaked() const { return navMesh_ != nullptr; }
    /// Polygons of the current mesh (0 without one).
    int PolyCount() const { return polyCount_; }
    /// Agents enabled in this scene, in the crowd or waiting for a mesh.
    size_t AgentCount() const { return agents_.size(); }
    /// Agents the crowd can still take: its capacity less the agents enabled in the scene (in
    /// the crowd or waiting for a place); never below 0. An agent enabled beyond it is not placed.
    int CrowdRoom() const;

    /// Nearest point on the mesh to `point` within `maxDistance` in the ground plane (and a few
    /// metres up or down); false without a mesh or when nothing is that close.
    bool NearestPoint(const glm::vec3& point, float maxDistance, glm::vec3& out) const;

    /// What a path query found.
    enum class PathResult {
        Found,         ///< `corners` lead from the start to the goal
        NoMesh,        ///< nothing is baked
        StartOffMesh,  ///< no walkable point within the snap distance of the start
        GoalOffMesh,   ///< no walkable point within the snap distance of the goal
        Unreachable,   ///< both lie on the mesh but no walk joins them
    };
    /// The shortest walk over the mesh from `from` to `to`, as the corners to steer through in
    /// order (the last is the goal snapped onto the mesh; the start is not included). Each end
    /// may lie up to `maxSnap` off the mesh in the ground plane. `corners` is cleared first and
    /// filled only when the result is Found.
    PathResult FindPath(const glm::vec3& from, const glm::vec3& to, float maxSnap,
                        std::vector<glm::vec3>& corners) const;
    /// Whether a walker standing at `from` can walk to `to`: both lie within `maxDistance` of the
    /// mesh (in the ground plane) and a path joins them that ends at `to` itself, not at the
    /// nearest reachable point short of it. False without a mesh.
    bool PathExists(const glm::vec3& from, const glm::vec3& to, float maxDistance) const;

    /// The underlying mesh (null before a bake), for tools and comparisons with the library.
    dtNavMesh* RawNavMesh() const { return navMesh_.get(); }

    void OnPhase(FramePhase phase, Scene& scene) override;

private:
    friend class NavAgent;

    struct DetourDeleter {
        void operator()(dtNavMesh* p) const;
        void operator()(dtNavMeshQuery* p) const;
        void operator()(dtCrowd* p) const;
    };

    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    void AddToCrowd(NavAgent& agent);
    void RemoveFromCrowd(NavAgent& agent);
    /// Resolves the agent's requested destination on the mesh and hands it to the crowd.
    bool SendTarget(NavAgent& agent);
    void ResetTarget(NavAgent& agent);
    void ApplyParams(NavAgent& agent);
    /// Turns the crowd's velocity sampling for `agent` on or off (see NavAgent::avoiding_).
    void SetAvoidance(NavAgent& agent, bool on);
    void Step(float dt);
    bool Snap(const glm::vec3& point, float halfExtentXZ, glm::vec3& out, unsigned int& ref) const;

    glm::vec3 AgentVelocity(const NavAgent& agent) const;
    float AgentRemainingDistance(const NavAgent& agent) const;
    bool AgentPathPending(const NavAgent& agent) const;
    bool AgentHasPath(const NavAgent& agent) const;

    std::unique_ptr<dtNavMesh, DetourDeleter> navMesh_;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query_;
    std::unique_ptr<dtCrowd, DetourDeleter> crowd_;
    int polyCount_ = 0;
    double lastBakeMs_ = 0.0;
    float bakedAgentRadius_ = 0.4f;
    std::vector<NavAgent*> agents_;
    /// Frame time not yet stepped by the crowd, seconds.
    float pending_ = 0.0f;
    /// A fresh crowd steps in its first frame.
    bool stepNow_ = true;
};

}  // namespace engine
