#pragma once
#include <glm/glm.hpp>

namespace engine {

/// An axis-aligned rectangle in screen pixels with a top-left origin (y grows downwards).
struct UiRect {
    float x = 0.0f;  ///< left edge
    float y = 0.0f;  ///< top edge
    float w = 0.0f;
    float h = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Size() const { return {w, h}; }
    glm::vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    /// Inclusive on the top-left edges, exclusive on the bottom-right ones, so two abutting
    /// rectangles never both contain a point.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

}  // namespace engine
