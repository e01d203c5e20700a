#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

/// Something drawn on an interface element (Image, Text): a colour and whether presses on it
/// are caught. A raycast target catches a press even when fully transparent.
class Graphic : public Behaviour {
public:
    glm::vec4 color{1.0f};  ///< straight alpha
    bool raycastTarget = true;

protected:
    /// Reads "color" and "raycastTarget".
    void LoadGraphic(const nlohmann::json& params);
};

}  // namespace engine
