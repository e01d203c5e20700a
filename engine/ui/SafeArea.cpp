/*
 * Each update converts the screen's safe insets to layout units and, if they changed, rewrites the
 * RectTransform on the same node. It needs an InputState in the scene and a RectTransform beside
 * it, and otherwise waits.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/InputState.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

CL_REGISTER_COMPONENT(SafeArea);

void SafeArea::Update() {
    Scene* scene = GetScene();
    const auto* input = scene ? scene->GetSystem<InputState>() : nullptr;
    auto* rect = GetNode()->GetComponent<RectTransform>();
    if (!input || !rect) return;
    const Canvas* canvas = nullptr;
    for (const Node* n = GetNode(); n && !canvas; n = n->Parent()) canvas = n->GetComponent<Canvas>();
    // The floor keeps the division below finite when the scale is zero.
    const float scale = std::max(canvas ? canvas->ScaleFactor(input->screenSize) : 1.0f, 1e-3f);
    // Layout units, y up: left, bottom, right, top.
    const glm::vec4 inset = glm::max(input->safeInsets, glm::vec4(0.0f)) / scale;
    const glm::vec4 key(inset.x, inset.w, inset.z, inset.y);
    // Insets are never negative, so the initial -1 makes the first pass apply.
    if (key == applied_) return;
    applied_ = key;
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {-(inset.x + inset.z), -(inset.y + inset.w)};
    // Insets x = 40 and z = 0 narrow the element by 40 and shift its centre by 20, moving one edge
    // only.
    rect->SetAnchoredPosition({(inset.x - inset.z) * 0.5f, (inset.w - inset.y) * 0.5f});
}

}  // namespace engine
