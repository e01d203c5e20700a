#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

/// A filled, optionally rounded rectangle covering its element; partly filled for bars and
/// radial countdowns.
class Image : public Graphic {
public:
    float cornerRadius = 0.0f;  ///< layout units
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;  ///< 0..1, clamped when drawn
    /// Turn of the drawn rectangle about its centre, degrees clockwise on screen (the element's
    /// rectangle, and so its hit area, stays upright).
    float rotation = 0.0f;

    /// Prefab parameters: "color", "raycastTarget", "cornerRadius", "fillMethod" ("none",
    /// "horizontal", "vertical", "radial"), "fillAmount", "rotation".
    void Load(const nlohmann::json& params);
};

}  // namespace engine
