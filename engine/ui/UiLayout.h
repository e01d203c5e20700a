#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/ui/UiRect.h"

namespace engine {

class Camera;
class Canvas;
class Node;

/// Where one element lies in its root canvas, in layout units (y up, origin at the canvas's
/// bottom-left for screen canvases, at the canvas pivot for world canvases), plus the group
/// state inherited from its ancestors.
struct UiLayout {
    glm::vec2 offset{0.0f};  ///< canvas point = offset + scale * local point
    glm::vec2 scale{1.0f};
    glm::vec2 min{0.0f};  ///< the element's rectangle in its own local frame
    glm::vec2 size{0.0f};
    float alpha = 1.0f;        ///< product of the CanvasGroup alphas
    bool interactable = true;  ///< no CanvasGroup above forbids interaction
    bool blocksRaycasts = true;

    /// The rectangle in canvas layout units: bottom-left corner and size (never negative).
    glm::vec2 CanvasMin() const;
    glm::vec2 CanvasSize() const;

    /// The layout of `child` inside `parent`; `extraScale` multiplies the child's local scale
    /// (a held button's pressed look).
    static UiLayout Child(const UiLayout& parent, const Node& child, float extraScale = 1.0f);
};

/// How a root canvas maps layout units to the viewport.
class CanvasProjection {
public:
    /// Null when `canvas` is world space and there is no camera, or the viewport is empty.
    static bool Make(const Canvas& canvas, glm::vec2 screenSize, const Camera* camera, CanvasProjection& out);

    /// The layout of the root canvas node itself.
    UiLayout RootLayout() const { return root_; }
    /// Projects an element; false when it is not on screen (behind the camera).
    bool ToScreen(const UiLayout& layout, UiRect& rect, float& pixelsPerUnit) const;
    /// View depth of the canvas origin (world canvases; 0 for screen canvases).
    float Depth() const { return depth_; }

private:
    bool world_ = false;
    glm::vec2 screen_{0.0f};
    float scale_ = 1.0f;
    UiLayout root_;
    const Canvas* canvas_ = nullptr;
    const Camera* camera_ = nullptr;
    float depth_ = 0.0f;
};

/// The root canvas above `node` (the topmost Canvas among it and its ancestors), or null.
Canvas* RootCanvasOf(const Node& node);
/// The layout of `node` computed down from its root canvas; false when it is not in one.
bool LayoutOf(const Node& node, glm::vec2 screenSize, const Camera* camera, UiLayout& layout,
              CanvasProjection& projection);

}  // namespace engine
