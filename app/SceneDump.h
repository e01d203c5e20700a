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
    /// `tag`, `layer`, and `text` for a node that carries a world text label. A node with
    /// enabled colliders also has `trigger` and/or `solid`: the ground rectangle [minX, minZ,
    /// maxX, maxZ] (world x and z) around its trigger, resp. solid, outlines (a circle by its
    /// square); `pad` is true on a trigger the player stands on to do something: a pay-in pad
    /// or a hand-off spot (drop-off, pick-up mat, a shelf's goods area, a tree's area, a
    /// counter's work spot).
    static nlohmann::json Nodes(engine::Scene& scene);
    /// Writes `json` to `path`; false (logged) when the file cannot be written.
    static bool Write(const nlohmann::json& json, const std::string& path);
};

}  // namespace app
