#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// Placement of an interface element inside its parent's rectangle (the anchor model).
///
/// Layout units are reference pixels of the canvas with y up: anchor (0, 0) is the parent's
/// bottom-left corner, (1, 1) its top-right. The anchored position is the node's local
/// position (x, y): it is the offset of the pivot from the anchor reference point, so moving,
/// tweening or sliding the node moves the element. The node's local scale scales the element
/// and its subtree about the pivot. A node inside a canvas without a RectTransform fills its
/// parent (anchors 0..1, no size delta).
class RectTransform : public Behaviour {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};      ///< 0..1 of the parent rect
    glm::vec2 anchorMax{0.5f, 0.5f};      ///< 0..1 of the parent rect
    glm::vec2 pivot{0.5f, 0.5f};          ///< 0..1 of this rect; the point the node's position places
    glm::vec2 sizeDelta{100.0f, 100.0f};  ///< size minus the anchors' span, layout units

    /// Prefab parameters: "anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition"
    /// (arrays [x, y]); "stretch": true fills the parent (anchors 0..1, size delta 0).
    void Load(const nlohmann::json& params);

    /// Fills the parent rectangle exactly.
    void Stretch();
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);

    /// The element's rectangle on screen in pixels (top-left origin), for the viewport size the
    /// scene's input state reports. Computed from the current tree, so it is never stale.
    UiRect ScreenRect() const;
    /// Width and height of the element in layout units (before scale).
    glm::vec2 LayoutSize() const;
};

}  // namespace engine
