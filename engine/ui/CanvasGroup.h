#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

/// Group controls for a subtree: alpha multiplies down through nested groups; a group that
/// does not block raycasts lets presses fall through every graphic below it; a group that is
/// not interactable keeps its buttons and touch areas from reacting (they still block).
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;  ///< 0..1
    bool interactable = true;
    bool blocksRaycasts = true;

    /// Prefab parameters: "alpha", "interactable", "blocksRaycasts".
    void Load(const nlohmann::json& params);
};

}  // namespace engine
