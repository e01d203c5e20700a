#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

/// A text label in the world (prices over pads, names over machines), centred on its node.
/// Billboarded labels face the camera; flat ones lie in the node's XZ plane, reading along
/// its +x with the node's +z as "up" on the page.
/// Prefab parameters: "text", "size" (line height in world units), "color", "billboard",
/// "outline", "offset" [x,y,z].
class WorldText : public Behaviour {
public:
    WorldText() : Behaviour(RenderRole::WorldText) {}
    std::string text;
    float size = 0.6f;  ///< line height, world units
    glm::vec4 color{1.0f};
    bool billboard = true;
    bool outline = true;     ///< dark rim for legibility over any ground
    glm::vec3 offset{0.0f};  ///< anchor relative to the node, node units

    /// What the renderer made of the label in the last frame it drew: whether it was drawn (a
    /// label reaching past the screen's safe area, or lying under an interface control over the
    /// screen, is left out) and its rectangle on screen, pixels from the top-left corner (x, y,
    /// width, height: the ink's width and at least one line high). `placed` stays false until a
    /// frame has been drawn with the label in it.
    struct ScreenPlacement {
        bool placed = false;
        bool shown = true;
        glm::vec4 rect{0.0f};
    };
    mutable ScreenPlacement screen;

    void Load(const nlohmann::json& params);
};

}  // namespace engine
