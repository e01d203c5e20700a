#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

enum class CanvasRenderMode {
    ScreenSpace,  ///< covers the viewport; drawn above the world by sort order
    WorldSpace,   ///< a flat panel at its node in the world, projected through the camera
};

/// The root of an interface tree. Only the topmost canvas of a tree counts as a root; a canvas
/// nested inside another is laid out and drawn as an ordinary element of its parent.
///
/// A screen-space canvas's rectangle is the viewport divided by its scale factor (see
/// CanvasScaler); its node's own placement is ignored. A world-space canvas's rectangle is its
/// RectTransform size about its pivot, placed at the node's world transform with
/// `worldUnitsPerPixel` world units per layout unit.
class Canvas : public Behaviour {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    int sortOrder = 0;                 ///< screen canvases draw in ascending order
    float worldUnitsPerPixel = 0.01f;  ///< world-space canvases only

    /// Prefab parameters: "renderMode" ("screen" or "world"), "sortOrder", "worldUnitsPerPixel".
    void Load(const nlohmann::json& params);
    /// Layout units to screen pixels for a screen-space canvas on a viewport of `screenSize`.
    float ScaleFactor(glm::vec2 screenSize) const;
    /// Whether no ancestor carries a canvas.
    bool IsRoot() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
