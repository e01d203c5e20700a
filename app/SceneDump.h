#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Scene;
}

namespace app {

/// Snapshots for tests and tools, written at exit by --dump-scene and --dump-ui.
class SceneDump {
public:
    /// Every scene node, depth first: `path`, `active` (in hierarchy), `position` (world),
    /// `tag`, `layer`, and `text` for a node that carries a world text label. Once a frame has
    /// been drawn a label also has `labelShown` and `screenRect` [x, y, w, h] (pixels from the
    /// top-left of the game picture) from that frame; a label not drawn has `active` false. A
    /// node with a mesh drawn see-through in front of the player has `seeThrough` true.
    static nlohmann::json Nodes(engine::Scene& scene);
    /// Writes `json` to `path`; false (logged) when the file cannot be written.
    static bool Write(const nlohmann::json& json, const std::string& path);
};

}  // namespace app
