/*
 * Reads the settings shared by drawn elements; derived classes call it from their own Load.
 */
#include "engine/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonRead.h"

namespace engine {

void Graphic::LoadGraphic(const nlohmann::json& params) {
    color = JsonRead::Color(params, "color", color);
    raycastTarget = JsonRead::Bool(params, "raycastTarget", raycastTarget);
}

}  // namespace engine
