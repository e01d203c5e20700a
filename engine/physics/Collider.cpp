#include "engine/physics/Collider.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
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
    const glm::vec2 flat = JsonRead::Vec2(params, offsetKey, glm::vec2(center.x, center.z));
    center = JsonRead::Vec3(params, offsetKey, glm::vec3(flat.x, center.y, flat.y));
    isTrigger = JsonRead::Bool(params, "isTrigger", isTrigger);
    isStatic = JsonRead::Bool(params, "static", isStatic);
    if (params.is_object() && params.contains("height")) SetHeight(JsonRead::Float(params, "height", 0.0f));
    minY = JsonRead::Float(params, "minY", minY);
    maxY = JsonRead::Float(params, "maxY", maxY);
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

namespace {
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

Collider::RawFields Collider::ReadRaw(std::span<const float> shape) const {
    RawFields raw{center, minY, maxY, {}, isTrigger, isStatic};
    for (size_t i = 0; i < shape.size() && i < raw.shape.size(); ++i) raw.shape[i] = shape[i];
    return raw;
}

bool Collider::FieldsChanged(RawFields& seen, std::span<const float> shape) const {
    // Field by field from where they live: a copy on the stack read back as wider words would
    // stall on every step.
    bool same = SameBits(center.x, seen.center.x) && SameBits(center.y, seen.center.y) &&
                SameBits(center.z, seen.center.z) && SameBits(minY, seen.minY) && SameBits(maxY, seen.maxY) &&
                isTrigger == seen.isTrigger && isStatic == seen.isStatic;
    for (size_t i = 0; same && i < shape.size() && i < seen.shape.size(); ++i)
        same = SameBits(shape[i], seen.shape[i]);
    // A NaN among the fields compared as numbers never equals itself: such a collider is
    // rebuilt every step, as the full comparison below says.
    if (same && !std::isnan(center.x) && !std::isnan(center.y) && !std::isnan(center.z) &&
        !std::isnan(minY) && !std::isnan(maxY))
        return false;
    seen = ReadRaw(shape);
    // Something was written: the outline decides, as clamping may make two sizes one shape
    // (and -0 equals 0). An unchanged outline is remembered so the next step is quick again.
    const BuiltFields now = CurrentFields();
    return now.center != built_.center || now.isTrigger != built_.isTrigger ||
           now.isStatic != built_.isStatic || now.minY != built_.minY || now.maxY != built_.maxY ||
           now.shape.kind != built_.shape.kind || now.shape.halfExtents != built_.shape.halfExtents ||
           now.shape.radius != built_.shape.radius;
}

void Collider::Refresh() {
    if (!world_) return;
    PhysicsWorld* world = world_;
    world->RemoveCollider(*this, false);
    if (IsActiveAndEnabled()) world->AddCollider(*this);
}

void Collider::OnEnable() {
    Scene* scene = GetScene();
    if (!scene || world_) return;
    scene->GetOrAddSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    // A closing scene tells nobody: every node goes, and handlers would see half a world.
    const Scene* scene = GetScene();
    if (world_) world_->RemoveCollider(*this, scene && scene->IsClosing());
}

}  // namespace engine
