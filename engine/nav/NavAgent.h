#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class NavMeshWorld;

/// A character steered over the scene's navmesh by the crowd of its scene's NavMeshWorld.
/// The crowd moves the node in the ground plane (world x and z) once per frame in the physics
/// step; the node's own y is kept. Agents avoid each other and the mesh edges. Rotation is left
/// to the game, which reads `Velocity()`.
///
/// Enabling (the behaviour's enabled flag and its node's activation) puts the agent into the
/// crowd at the node's current position; disabling takes it out and forgets its destination,
/// so a character re-enabled elsewhere (a pooled customer at a new spawn point) stands still
/// until it is told where to go. `Warp` moves an agent and keeps its destination. Moving the
/// node from outside while the agent is enabled also counts as a warp.
///
/// An agent enabled before the navmesh is baked waits (with any destination it is given) and
/// joins the crowd at the bake; a rebake re-adds every enabled agent where it stands.
class NavAgent : public Behaviour {
public:
    /// Top speed, metres per second.
    float speed = 3.5f;
    /// Largest change of velocity, metres per second squared.
    float acceleration = 8.0f;
    /// The agent counts as arrived (and stops) this close to its destination, metres.
    float stoppingDistance = 0.1f;
    /// Body radius for keeping apart from other agents, metres.
    float radius = 0.4f;
    /// Body height, metres.
    float height = 2.0f;

    ~NavAgent() override;

    /// Reads "speed", "acceleration", "stoppingDistance", "radius" and "height".
    void Load(const nlohmann::json& params);

    /// Sends the agent towards `target`; a point off the mesh is replaced by the nearest point
    /// on it. Returns false (and changes nothing) when the agent is disabled or the mesh has no
    /// point near enough; before the first bake the destination is kept for later.
    bool SetDestination(const glm::vec3& target);
    /// Forgets the destination; the agent slows to a stop.
    void ResetPath();
    /// Moves the node to `position` (snapped onto the mesh in the ground plane when it is off
    /// it) and keeps walking to the same destination. Returns false when the agent is enabled
    /// in the crowd but no mesh lies near `position` (the node is moved all the same).
    bool Warp(const glm::vec3& position);

    /// Current velocity in world space, metres per second (zero outside the crowd).
    glm::vec3 Velocity() const;
    /// Whether a destination is set (also after arriving, until a new one or a reset).
    bool HasDestination() const { return hasDestination_; }
    /// The destination on the mesh (after snapping), valid while `HasDestination()`.
    glm::vec3 Destination() const { return destination_; }
    /// A destination is set but its path is not known yet (also while waiting for a bake).
    bool PathPending() const;
    /// A path to the destination (or as close to it as the mesh allows) is known.
    bool HasPath() const;
    /// Distance left to walk, metres: along the path's next corners, and in a straight line
    /// beyond them or while the path is pending; zero without a destination.
    float RemainingDistance() const;
    /// Arrived: within `stoppingDistance` of the destination. Stays true until a new
    /// destination is given; an agent pushed well away from its spot walks back to it.
    bool ReachedDestination() const { return hasDestination_ && arrived_; }
    /// In the crowd of a baked navmesh.
    bool IsOnNavMesh() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;

    NavMeshWorld* world_ = nullptr;  ///< set while registered (enabled in a scene)
    int registryIndex_ = -1;         ///< slot in the world's agent list
    int crowdIndex_ = -1;            ///< dtCrowd agent index, -1 when not in the crowd
    bool hasDestination_ = false;
    bool arrived_ = false;
    /// The crowd samples velocities around others for this agent: only while it walks towards a
    /// goal still more than a metre off. Near the goal it steers straight (sampling shies away
    /// from mesh edges and would stall it short of a goal by a wall); standing, it has no
    /// velocity to choose (separation and collisions still keep it apart from others).
    bool avoiding_ = false;
    glm::vec3 requested_{0.0f};    ///< destination as asked for (re-snapped after a rebake)
    glm::vec3 destination_{0.0f};  ///< destination snapped onto the mesh
    glm::vec3 written_{0.0f};      ///< node position after the crowd last moved it
    // Parameters last handed to the crowd, to notice the game changing the fields.
    float appliedSpeed_ = -1.0f;
    float appliedAcceleration_ = -1.0f;
    float appliedRadius_ = -1.0f;
    float appliedHeight_ = -1.0f;
};

}  // namespace engine
