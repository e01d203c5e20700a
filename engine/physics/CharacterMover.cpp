/*
 * Applies a ground-plane displacement to the node, letting PhysicsWorld shorten or deflect it when
 * there is one.
 */
#include "engine/physics/CharacterMover.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void CharacterMover::Move(const glm::vec3& displacement) {
    Node* node = GetNode();
    // Cleared before the early returns, so a move that skips the collision test reports unblocked.
    blocked_ = false;
    if (!node) return;
    const glm::vec3 from = node->Position();
    Scene* scene = node->GetScene();
    // Only looks the world up; enabling a collider is what creates it.
    PhysicsWorld* world = scene && IsActiveAndEnabled() ? scene->GetSystem<PhysicsWorld>() : nullptr;
    if (!world) {
        // Not simulated (no colliders in this scene yet, or inactive): nothing can block.
        node->SetPosition(from + glm::vec3(displacement.x, 0.0f, displacement.z));
        return;
    }
    const glm::vec2 to = world->SlideMove(*node, glm::vec2(displacement.x, displacement.z), blocked_);
    // The 2D result holds world z in its y, hence to.y in the third place.
    node->SetPosition(glm::vec3(to.x, from.y, to.y));
}

CL_REGISTER_COMPONENT(CharacterMover);

}  // namespace engine
