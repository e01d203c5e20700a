#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"

namespace engine {

/// Moves its node on the ground plane with collisions: the node's solid colliders are the
/// character's shape, every other solid collider whose layer meets the node's layer and whose
/// height band overlaps stops it, and it slides along what it touches. Triggers never block.
/// No gravity: the node's height is kept. A node without solid colliders moves freely.
class CharacterMover : public Behaviour {
public:
    /// Moves the node by `displacement` (world units; the y part is ignored) and places it
    /// where the collisions let it go. Trigger contacts along the way follow at the next step.
    void Move(const glm::vec3& displacement);

    /// Whether a solid collider stopped or deflected the last Move.
    bool WasBlocked() const { return blocked_; }

private:
    bool blocked_ = false;
};

}  // namespace engine
