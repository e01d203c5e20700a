#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

/// Keeps an interface element over its parent less the screen's safe insets
/// (InputState::safeInsets): the HUD's controls stay clear of a notch or a home bar while the
/// picture fills the whole screen. The element is stretched; its RectTransform is rewritten
/// whenever the insets or the canvas scale change.
class SafeArea : public Behaviour {
public:
    void Update() override;

private:
    glm::vec4 applied_{-1.0f};
};

}  // namespace engine
