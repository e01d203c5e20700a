/*
 * Loads a label's content and style from prefab JSON, after the settings it shares with other
 * graphics.
 */
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

CL_REGISTER_COMPONENT(Text);

void Text::Load(const nlohmann::json& params) {
    // The current raycastTarget is the fallback, so the false set by the constructor stands unless
    // the prefab says otherwise.
    LoadGraphic(params);
    text = JsonRead::String(params, "text", text);
    fontSize = JsonRead::Float(params, "fontSize", fontSize);
    // Without the key the alignment returns to centre; an unknown word leaves it alone.
    const std::string align = JsonRead::String(params, "alignment", "center");
    if (align == "left")
        alignment = TextAlign::Left;
    else if (align == "center")
        alignment = TextAlign::Center;
    else if (align == "right")
        alignment = TextAlign::Right;
    else
        Log::Warningf("Text on {}: unknown alignment \"{}\"", GetNode()->Name(), align);
    wrap = JsonRead::Bool(params, "wrap", wrap);
    outline = JsonRead::Bool(params, "outline", outline);
}

}  // namespace engine
