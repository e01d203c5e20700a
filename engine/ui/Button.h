#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A pressable element: clicks when a press that began on it is released on it. Catches
/// presses on its own rectangle and on any raycast-target graphic below it in the tree that
/// has no nearer button or touch area.
class Button : public Behaviour {
public:
    /// How a held button looks.
    enum class Transition {
        None,
        Darken,  ///< the graphics on the button's own node are multiplied by `pressedDarken`
        Scale,   ///< the button and its subtree are drawn at `pressedScale` about its pivot
    };

    bool interactable = true;
    Transition transition = Transition::Darken;
    float pressedDarken = 0.8f;  ///< colour multiplier (alpha kept)
    float pressedScale = 0.92f;
    /// Click handlers, called in order on release.
    UiEvent<> onClick;

    /// Prefab parameters: "interactable", "transition" ("none", "darken", "scale"),
    /// "pressedDarken", "pressedScale".
    void Load(const nlohmann::json& params);
    /// Whether the pointer that pressed this button is down and inside it right now.
    bool IsPressed() const { return pressed_; }

private:
    friend class UiSystem;
    bool pressed_ = false;
};

}  // namespace engine
