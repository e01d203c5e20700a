#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {
class Scene;
}

namespace app {

/// Snapshots for tests and tools, written at exit by --dump-scene and --dump-ui.
class SceneDump {
public:
    /// Every scene node, depth first: `path`, `active` (in hierarchy), `position` (world),
    /// `tag`, `layer`, and `text` for a node that carries a world text label.
    static nlohmann::json Nodes(engine::Scene& scene);
    /// Writes `json` to `path`; false (logged) when the file cannot be written.
    static bool Write(const nlohmann::json& json, const std::string& path);
};

}  // namespace app
