/*
 * Loads a canvas's settings, works out its scale and whether it is a root, and keeps the scene's
 * UiSystem informed of it. Enabling adds the canvas to that system and disabling removes it,
 * nested or not. Without a scene both do nothing.
 */
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"

namespace engine {

CL_REGISTER_COMPONENT(Canvas);

void Canvas::Load(const nlohmann::json& params) {
    const std::string mode = JsonRead::String(params, "renderMode", "screen");
    if (mode == "screen")
        renderMode = CanvasRenderMode::ScreenSpace;
    else if (mode == "world")
        renderMode = CanvasRenderMode::WorldSpace;
    else
        Log::Warningf("Canvas on {}: unknown renderMode \"{}\"", GetNode()->Name(), mode);
    sortOrder = JsonRead::Int(params, "sortOrder", sortOrder);
    worldUnitsPerPixel = JsonRead::Float(params, "worldUnitsPerPixel", worldUnitsPerPixel);
}

float Canvas::ScaleFactor(glm::vec2 screenSize) const {
    // A disabled scaler counts as none, which leaves one pixel per layout unit.
    if (const auto* scaler = GetNode()->GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        return scaler->ScaleFactor(screenSize);
    return 1.0f;
}

bool Canvas::IsRoot() const {
    // Starts at the parent so that the canvas does not find itself.
    for (const Node* n = GetNode()->Parent(); n; n = n->Parent())
        if (n->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    if (Scene* s = GetScene()) s->GetOrAddSystem<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    // GetSystem, unlike GetOrAddSystem, does not create a UiSystem merely to remove a canvas from
    // it.
    if (Scene* s = GetScene())
        if (auto* ui = s->GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
