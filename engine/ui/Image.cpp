/*
 * Loads an image's settings from prefab JSON, the shared graphic ones first and then its shape,
 * fill and turn.
 */
#include "engine/ui/Image.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

CL_REGISTER_COMPONENT(Image);

void Image::Load(const nlohmann::json& params) {
    LoadGraphic(params);
    cornerRadius = JsonRead::Float(params, "cornerRadius", cornerRadius);
    // An absent key means "none" even if a fill method was set before, while an unknown word warns
    // and keeps the current method.
    const std::string fill = JsonRead::String(params, "fillMethod", "none");
    if (fill == "none")
        fillMethod = FillMethod::None;
    else if (fill == "horizontal")
        fillMethod = FillMethod::Horizontal;
    else if (fill == "vertical")
        fillMethod = FillMethod::Vertical;
    else if (fill == "radial")
        fillMethod = FillMethod::Radial;
    else
        Log::Warningf("Image on {}: unknown fillMethod \"{}\"", GetNode()->Name(), fill);
    // Stored as read, with no clamping at this point.
    fillAmount = JsonRead::Float(params, "fillAmount", fillAmount);
    rotation = JsonRead::Float(params, "rotation", rotation);
}

}  // namespace engine
