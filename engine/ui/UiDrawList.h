#pragma once
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

/// How an image is partly filled (health bars, radial countdowns).
enum class FillMethod { None, Horizontal, Vertical, Radial };

/// One rounded rectangle of the interface, in screen pixels with a top-left origin.
struct UiQuad {
    glm::vec2 position{0.0f};  ///< top-left corner
    glm::vec2 size{0.0f};
    glm::vec4 color{1.0f};      ///< straight (not premultiplied) alpha, group alpha applied
    float cornerRadius = 0.0f;  ///< pixels
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;  ///< 0..1
    float rotation = 0.0f;    ///< degrees, clockwise, about the centre
};

enum class TextAlign { Left, Center, Right };

/// One text block of the interface, laid out by the renderer inside `size`.
struct UiText {
    glm::vec2 position{0.0f};  ///< top-left of the box
    glm::vec2 size{0.0f};
    std::string text;        ///< UTF-8
    float fontSize = 32.0f;  ///< pixels
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Center;
    bool wrap = false;
    bool outline = true;  ///< dark outline for legibility over the world
};

/// Interface primitives of one frame in drawing order (later entries on top).
struct UiDrawItem {
    enum class Kind { Quad, Text } kind = Kind::Quad;
    /// Drawn on a world-space canvas (a panel in the world), not over the screen.
    bool inWorld = false;
    UiQuad quad;
    UiText text;
};

using UiDrawList = std::vector<UiDrawItem>;

}  // namespace engine
