#include "app/SceneDump.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/WorldText.h"

namespace app {
namespace {

void Collect(const engine::Node& node, nlohmann::json& out) {
    for (const auto& child : node.Children()) {
        const glm::vec3 p = child->Position();
        nlohmann::json entry = {{"path", child->Path()},
                                {"active", child->ActiveInHierarchy()},
                                {"position", {p.x, p.y, p.z}},
                                {"tag", child->tag},
                                {"layer", child->layer}};
        if (const auto* label = child->GetComponent<engine::WorldText>()) entry["text"] = label->text;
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
