/*
 * Holds what the collider kinds share: reading the common keys, keeping the height band ordered,
 * and joining or leaving the PhysicsWorld. Enabling adds the collider to the scene's world, which
 * sets world_ and records the built fields; disabling removes it and clears world_. In between,
 * FieldsChanged compares the live fields with that record, and Refresh rebuilds by removing and
 * adding again.
 */
#include "engine/physics/Collider.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally gone with OnDisable; a collider freed without it still leaves the world clean.
    if (world_) world_->RemoveCollider(*this, true);
}

bool Collider::HasBandKeys(const nlohmann::json& params) {
    return params.is_object() &&
           (params.contains("minY") || params.contains("maxY") || params.contains("height"));
}

void Collider::Load(const nlohmann::json& params) {
    const char* offsetKey = params.is_object() && params.contains("offset") ? "offset" : "center";
    // The flat read serves as the fallback of the three-value read, so [1, 2] gives x 1 and z 2
    // and keeps center.y.
    const glm::vec2 flat = JsonRead::Vec2(params, offsetKey, glm::vec2(center.x, center.z));
    center = JsonRead::Vec3(params, offsetKey, glm::vec3(flat.x, center.y, flat.y));
    isTrigger = JsonRead::Bool(params, "isTrigger", isTrigger);
    isStatic = JsonRead::Bool(params, "static", isStatic);
    // Runs after center, which it depends on, and before minY and maxY, which override it:
    // center.y 1 with height 2 gives 0 to 2, and a maxY of 5 then makes it 0 to 5.
    if (params.is_object() && params.contains("height")) SetHeight(JsonRead::Float(params, "height", 0.0f));
    minY = JsonRead::Float(params, "minY", minY);
    maxY = JsonRead::Float(params, "maxY", maxY);
    // Tested before the swap, since a comparison with NaN is false and would let it through.
    if (std::isnan(minY) || std::isnan(maxY)) {
        Log::Warning("Collider: height band is not a number; using an unbounded band");
        minY = -Unbounded;
        maxY = Unbounded;
    }
    if (minY > maxY) {
        Log::Warningf("Collider: minY {} above maxY {}; swapped", minY, maxY);
        std::swap(minY, maxY);
    }
}

void Collider::SetHeight(float height) {
    if (!(height >= 0.0f)) {
        Log::Warningf("Collider: height {} is not a size; using 0", height);
        height = 0.0f;
    }
    minY = center.y - 0.5f * height;
    maxY = center.y + 0.5f * height;
}

bool Collider::FieldsChanged() const {
    const BuiltFields now = CurrentFields();
    return now.center != built_.center || now.isTrigger != built_.isTrigger ||
           now.isStatic != built_.isStatic || now.minY != built_.minY || now.maxY != built_.maxY ||
           now.shape.kind != built_.shape.kind || now.shape.halfExtents != built_.shape.halfExtents ||
           now.shape.radius != built_.shape.radius;
}

void Collider::Refresh() {
    if (!world_) return;
    // Kept in a local because RemoveCollider clears world_. Passing false queues the contact ends,
    // and adding again assigns a new serial.
    PhysicsWorld* world = world_;
    world->RemoveCollider(*this, false);
    if (IsActiveAndEnabled()) world->AddCollider(*this);
}

void Collider::OnEnable() {
    Scene* scene = GetScene();
    // A collider that already has a world is not added twice.
    if (!scene || world_) return;
    scene->GetOrAddSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    // A closing scene tells nobody: every node goes, and handlers would see half a world.
    const Scene* scene = GetScene();
    // The second argument drops events still waiting for the node instead of queuing the ends.
    if (world_) world_->RemoveCollider(*this, scene && scene->IsClosing());
}

}  // namespace engine
