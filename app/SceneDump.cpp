#include "app/SceneDump.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/MeshRenderer.h"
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
        if (const auto* label = child->GetComponent<engine::WorldText>()) {
            entry["text"] = label->text;
            // A label the renderer left out (past the screen's safe area, under a HUD control)
            // is reported hidden; its screen rectangle is the one it would have had.
            const auto& placed = label->screen;
            // Only a label the renderer looks at (active, with something to show) has a
            // placement of the last frame.
            const bool drawable = child->ActiveInHierarchy() && label->Enabled() && !label->text.empty() &&
                                  label->color.w > 0.0f;
            if (placed.placed && drawable) {
                entry["labelShown"] = placed.shown;
                entry["screenRect"] = {placed.rect.x, placed.rect.y, placed.rect.z, placed.rect.w};
                if (!placed.shown) entry["active"] = false;
            }
        }
        // Meshes the renderer drew see-through last frame, standing between the camera and
        // the player.
        if (child->ActiveInHierarchy())
            for (const auto& b : child->Behaviours())
                if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(b.get());
                    mesh && mesh->seeThrough) {
                    entry["seeThrough"] = true;
                    break;
                }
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
    // Tested again after the write, so a failed open and a write error already noticed by the
    // stream share one report.
    if (!file) {
        engine::Log::Errorf("cannot write {}", path);
        return false;
    }
    return true;
}

}  // namespace app
