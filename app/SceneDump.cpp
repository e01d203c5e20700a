#include "app/SceneDump.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/WorldText.h"
#include "engine/physics/Collider.h"

namespace app {
namespace {

/// The behaviours that make a trigger a place the player stands on to do something: pay-in
/// pads, and the hand-off spots (drop-off, pick-up mats, shelves' goods areas, a tree's area, a
/// counter's work spot). A trigger forwarder counts by the name the scene gives its pads.
constexpr std::array<std::string_view, 10> PadBehaviours{
    "CocoaBaseTrigger",         "disintegratorControl", "ProcessControl",     "FactoryLockTrigger",
    "FactoryLockTriggerNormal", "FactoryUnLockTrigger", "DisplaySignTrigger", "DisplayGoodsSignTrigger",
    "DisplayGoodsRoot",         "CounterLockTrigger"};
constexpr std::array<std::string_view, 2> PadProxyNames{"upgradeSign", "work"};

bool IsPad(const engine::Node& node) {
    for (const auto& b : node.Behaviours()) {
        const std::string type = b->TypeName();
        if (std::find(PadBehaviours.begin(), PadBehaviours.end(), type) != PadBehaviours.end()) return true;
        if (type == "TriggerProxy" &&
            std::find(PadProxyNames.begin(), PadProxyNames.end(), node.Name()) != PadProxyNames.end())
            return true;
    }
    return false;
}

/// World rectangle [minX, minZ, maxX, maxZ] on the ground plane.
struct Rect {
    float minX = std::numeric_limits<float>::max(), minZ = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
    bool Empty() const { return minX > maxX; }
    void Add(float x, float z) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
    }
    nlohmann::json Json() const { return {minX, minZ, maxX, maxZ}; }
};

/// Adds the collider's outline on the ground plane (a circle by the square around it).
void AddOutline(const engine::Node& node, const engine::Collider& collider, Rect& rect) {
    const engine::ColliderShape shape = collider.Shape();
    if (shape.kind == engine::ColliderShape::Kind::Circle) {
        const glm::vec3 c = node.TransformPoint(collider.center);
        const glm::vec3 x = node.TransformPoint(collider.center + glm::vec3(shape.radius, 0, 0)) - c;
        const glm::vec3 z = node.TransformPoint(collider.center + glm::vec3(0, 0, shape.radius)) - c;
        const float r = std::max(glm::length(glm::vec2(x.x, x.z)), glm::length(glm::vec2(z.x, z.z)));
        rect.Add(c.x - r, c.z - r);
        rect.Add(c.x + r, c.z + r);
        return;
    }
    for (const float sx : {-1.0f, 1.0f})
        for (const float sz : {-1.0f, 1.0f}) {
            const glm::vec3 local =
                collider.center + glm::vec3(sx * shape.halfExtents.x, 0, sz * shape.halfExtents.y);
            const glm::vec3 w = node.TransformPoint(local);
            rect.Add(w.x, w.z);
        }
}

void Collect(const engine::Node& node, nlohmann::json& out) {
    for (const auto& child : node.Children()) {
        const glm::vec3 p = child->Position();
        nlohmann::json entry = {{"path", child->Path()},
                                {"active", child->ActiveInHierarchy()},
                                {"position", {p.x, p.y, p.z}},
                                {"tag", child->tag},
                                {"layer", child->layer}};
        if (const auto* label = child->GetComponent<engine::WorldText>()) entry["text"] = label->text;
        Rect trigger, solid;
        for (const engine::Collider* c : child->GetComponents<engine::Collider>())
            if (c->Enabled()) AddOutline(*child, *c, c->isTrigger ? trigger : solid);
        if (!trigger.Empty()) {
            entry["trigger"] = trigger.Json();
            if (IsPad(*child)) entry["pad"] = true;
        }
        if (!solid.Empty()) entry["solid"] = solid.Json();
        out.push_back(std::move(entry));
        Collect(*child, out);
    }
}

}  // namespace

nlohmann::json SceneDump::Nodes(engine::Scene& scene) {
    nlohmann::json out = nlohmann::json::array();
    Collect(scene.Root(), out);
    return out;
}

bool SceneDump::Write(const nlohmann::json& json, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << json.dump(1) << '\n';
    if (!file) {
        engine::Log::Errorf("cannot write {}", path);
        return false;
    }
    return true;
}

}  // namespace app
