/*
 * Fills a world label's text, size, colour and placement from prefab parameters, passing each
 * current value as the fallback; the numbers are stored without range checks.
 */
#include "engine/gfx/WorldText.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"

namespace engine {

CL_REGISTER_COMPONENT(WorldText);

void WorldText::Load(const nlohmann::json& params) {
    text = JsonRead::String(params, "text", text);
    size = JsonRead::Float(params, "size", size);
    color = JsonRead::Color(params, "color", color);
    billboard = JsonRead::Bool(params, "billboard", billboard);
    outline = JsonRead::Bool(params, "outline", outline);
    offset = JsonRead::Vec3(params, "offset", offset);
}

}  // namespace engine
