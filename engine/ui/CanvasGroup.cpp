/*
 * Reads a canvas group's alpha and its two input switches from prefab JSON, with each field's
 * current value as fallback and no range check on alpha.
 */
#include "engine/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"

namespace engine {

CL_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Load(const nlohmann::json& params) {
    alpha = JsonRead::Float(params, "alpha", alpha);
    interactable = JsonRead::Bool(params, "interactable", interactable);
    blocksRaycasts = JsonRead::Bool(params, "blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
