#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

/// Scales a screen-space canvas so that a layout made for a reference resolution holds at any
/// viewport size. Sits on the canvas node.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode {
        ConstantPixelSize,  ///< one layout unit is one pixel
        ScaleWithScreenSize,
    };
    enum class ScreenMatchMode {
        MatchWidthOrHeight,  ///< blend (in log space) between matching width (0) and height (1)
        Expand,              ///< the whole reference fits; the canvas grows along one axis
        Shrink,              ///< the reference covers the viewport; the canvas shrinks along one
    };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.0f;  ///< 0 width .. 1 height
    float scaleFactor = 1.0f;         ///< ConstantPixelSize only

    /// Prefab parameters: "scaleMode" ("constant" or "scale"), "referenceResolution",
    /// "screenMatchMode" ("match", "expand", "shrink"), "match", "scaleFactor".
    void Load(const nlohmann::json& params);
    /// Screen pixels per layout unit on a viewport of `screenSize` pixels.
    float ScaleFactor(glm::vec2 screenSize) const;
};

}  // namespace engine
