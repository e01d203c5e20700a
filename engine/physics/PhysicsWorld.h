#pragma once
#include <glm/glm.hpp>

#include <cstddef>
#include <memory>

#include "engine/core/SceneSystem.h"

namespace engine {

class Collider;
class Node;

/// The scene's physics: a Box2D world on the ground plane (world x,z -> Box2D x,y) holding the
/// colliders of active nodes, stepped at FramePhase::Physics with the frame's deltaTime.
///
/// Every collider follows its node exactly: before each step a body whose node's transform
/// changed is placed where the node now is. Colliders on moving nodes sit on dynamic bodies so
/// every pair can meet; colliders marked static sit on static bodies (two static colliders
/// never meet). Nothing is pushed by the simulation; CharacterMover does the blocking.
///
/// Contacts are counted per node pair: OnTriggerEnter(other) goes to every behaviour of both
/// nodes when the first collider pair of the two nodes starts touching, OnTriggerExit when the
/// last one stops. A pair counts only if at least one of the two colliders is a trigger, the
/// layers collide in the matrix and the height bands overlap; two colliders on the same node
/// never meet (a child node's colliders do meet its parent's).
///
/// Events are queued, never delivered inside the call that caused them. A step collects the
/// begins and ends of each sub-step and delivers them after its last one. A collider that is
/// disabled, whose node is deactivated, pooled or destroyed, or that leaves the scene ends its
/// contacts at once (AreTouching still says true), and the ends are delivered at the scene's
/// next hand-out point (Scene::HandOutEvents: after every phase and behaviour loop, and before
/// destroyed nodes are freed). Order: queue order, and within one batch (a sub-step, or one
/// removal) ends before begins, each by the creation serials of the collider pair that first
/// joined the two nodes; an event reaches the lower-serial node's behaviours first. Handlers
/// may destroy, deactivate or create nodes: the ends they cause join the back of the queue and
/// are delivered by the same hand-out, after the event under way has reached every behaviour.
/// Begins go to every behaviour that is not being destroyed, enabled or not, so a disabled
/// counter stays right; ends go to every behaviour still on the node, also those of a node
/// being destroyed (after their OnDestroy, before they are freed), so every begin a behaviour
/// heard is matched by an end. Re-activated inside a volume a collider begins again on the
/// next step (after its end). A closing scene sends no events.
///
/// A body that moved more than MaxSubstepDistance since the last step is swept: the step is cut
/// into sub-steps along the straight path, so a thin volume crossed in one frame still gets an
/// enter and a leave, in order. A jump longer than TeleportDistance is a placement, not a sweep.
class PhysicsWorld : public SceneSystem {
public:
    static constexpr int LayerCount = 32;
    /// Longest move of any body within one sub-step, world units (keeps 0.3-wide volumes safe).
    static constexpr float MaxSubstepDistance = 0.25f;
    /// Moves longer than this within one frame are placements and are not swept, world units.
    static constexpr float TeleportDistance = 20.0f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Sets whether layers `a` and `b` (0..31) meet; symmetric. By default every pair meets.
    void SetLayerCollision(int a, int b, bool collide);
    /// Whether layers `a` and `b` meet; false for a layer out of range.
    bool GetLayerCollision(int a, int b) const;

    /// Syncs bodies to their nodes, updates contacts and delivers events for a frame of
    /// `deltaTime` seconds. Bodies follow their nodes and carry no speed, so the result does
    /// not depend on `deltaTime` (a paused frame still sees what moved).
    void Step(float deltaTime);
    void OnPhase(FramePhase phase, Scene& scene) override;
    /// Delivers the queued ends that game code caused since the last step or hand-out.
    void DeliverEvents(Scene& scene) override;

    /// Colliders currently simulated.
    size_t ColliderCount() const;
    /// Whether an enter between the two nodes has been delivered and not yet its leave.
    bool AreTouching(const Node& a, const Node& b) const;
    /// Sub-steps the last Step used (1 unless something moved fast).
    int LastSubstepCount() const;

private:
    friend class Collider;
    friend class CharacterMover;
    friend struct BodyDeleter;
    struct Impl;

    void AddCollider(Collider& collider);
    /// Ends the collider's contacts and frees its body; the ends are queued, or with `forget`
    /// dropped (the collider's scene is closing or its node is being freed).
    void RemoveCollider(Collider& collider, bool forget);
    /// Moves `node` by `delta` on the ground plane against solid colliders (see CharacterMover).
    /// Returns the new world x,z; `blocked` tells whether any solid collider stopped it.
    glm::vec2 SlideMove(Node& node, glm::vec2 delta, bool& blocked);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
