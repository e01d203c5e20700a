#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {
class Scene;
}

namespace devtools {

/// Snapshots for tests and tools, written at exit by --dump-scene and --dump-ui. Screen
/// figures are pixels of a `screenSize` viewport, top-left origin, as the frame was drawn.
class SceneDump {
public:
    /// Every scene node, depth first: `path`, `active` (in hierarchy), `position` (world),
    /// `tag`, `layer`, and
    /// - for a node that carries a world text label: `text` and `label`: {"rect": [x, y, w, h]
    ///   around its glyphs on screen, "px": its line height on screen, "shown": drawn this frame
    ///   and in front of the camera};
    /// - for a node with enabled colliders: `trigger` and/or `solid`, the ground rectangle
    ///   [minX, minZ, maxX, maxZ] around its trigger, resp. solid, outlines (a circle by its
    ///   square); `pad` is true on a trigger the player stands on to do something: a pay-in pad
    ///   or a hand-off spot (drop-off, pick-up mat, a shelf's goods area, a tree's area, a
    ///   counter's work spot);
    /// - for a node with a collider: `collider`: {"trigger", "on" (simulated now), and the
    ///   ground outline in world x, z: "center" and "radius" for a circle, "corners" (four
    ///   [x, z]) for a box}, and `behaviours`: the type names of the node's behaviours;
    /// - for the player's own body: `screen` [x, y] (the middle of its meshes and models on
    ///   screen) and `coveredBy`: every mesh or model drawn between the camera and that point,
    ///   [{"path", "alpha"}], nearest first (alpha: the opacity it was drawn at; below 1 faded
    ///   or drawn see-through);
    /// - once a frame has been drawn, for a world label: `labelShown` and `screenRect` [x, y, w,
    ///   h] (pixels from the top-left of the game picture) from that frame, `labelShown` false
    ///   when the renderer left it out; for a node with a mesh or model drawn see-through in
    ///   front of the player: `seeThrough` true. A headless run lays out one frame for the dump.
    static nlohmann::json Nodes(engine::Scene& scene, glm::vec2 screenSize);
    /// Every interface node (engine::UiSystem::DumpJson), and for a text its glyphs' screen
    /// rect as `ink`: [x, y, w, h] (what a reader sees of it, which may be smaller or larger
    /// than its node's rect).
    static nlohmann::json Interface(engine::Scene& scene, glm::vec2 screenSize);
    /// Writes `json` to `path`; false (logged) when the file cannot be written.
    static bool Write(const nlohmann::json& json, const std::string& path);
};

}  // namespace devtools
