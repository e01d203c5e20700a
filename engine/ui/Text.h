#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

/// A text label laid out inside its element's rectangle. Not a raycast target by default, so
/// labels over a touch area do not swallow presses.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;        ///< UTF-8
    float fontSize = 40.0f;  ///< layout units (reference pixels)
    TextAlign alignment = TextAlign::Center;
    bool wrap = false;
    bool outline = false;

    /// Prefab parameters: "text", "fontSize", "color", "alignment" ("left", "center",
    /// "right"), "wrap", "outline", "raycastTarget".
    void Load(const nlohmann::json& params);
};

}  // namespace engine
