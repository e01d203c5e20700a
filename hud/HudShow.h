#pragma once
#include <string>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

/// Small null-safe writes the HUD's panels make on controls they looked up by child path.
namespace hud_show {

/// Shows or hides the node, if it is still there.
inline void SetShown(const engine::Handle<engine::Node>& node, bool shown) {
    if (engine::Node* n = node.Get()) n->SetActive(shown);
}
/// Shows or hides the button's node, if it is still there.
inline void SetShown(const engine::Handle<engine::Button>& control, bool shown) {
    if (engine::Button* b = control.Get()) b->GetNode()->SetActive(shown);
}
/// Sets the label's text, if it is still there.
inline void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}

}  // namespace hud_show
