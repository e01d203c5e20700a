/*
 * Fills a button's settings from prefab JSON, offering the current field value as fallback for
 * everything but the transition.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

CL_REGISTER_COMPONENT(Button);

void Button::Load(const nlohmann::json& params) {
    interactable = JsonRead::Bool(params, "interactable", interactable);
    // The fallback is the word "darken" rather than the current transition, so a load without the
    // key turns Scale back into Darken. An unknown word warns and keeps the current one.
    const std::string t = JsonRead::String(params, "transition", "darken");
    if (t == "none")
        transition = Transition::None;
    else if (t == "darken")
        transition = Transition::Darken;
    else if (t == "scale")
        transition = Transition::Scale;
    else
        Log::Warningf("Button on {}: unknown transition \"{}\"", GetNode()->Name(), t);
    pressedDarken = JsonRead::Float(params, "pressedDarken", pressedDarken);
    pressedScale = JsonRead::Float(params, "pressedScale", pressedScale);
}

}  // namespace engine
