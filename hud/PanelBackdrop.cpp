/*
 * Mirrors this component's enable and disable callbacks onto a sibling node, which Awake finds by
 * the name that Load has read.
 */
#include "hud/PanelBackdrop.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"

CL_REGISTER_COMPONENT(PanelBackdrop);

void PanelBackdrop::Load(const nlohmann::json& params) {
    backdrop = engine::JsonRead::String(params, "backdrop", backdrop);
}

void PanelBackdrop::Awake() {
    engine::Node* parent = GetNode()->Parent();
    backdrop_ = parent ? parent->Find(backdrop) : nullptr;
    // A missing parent or sibling only logs a warning; ShowBackdrop then meets an empty handle and
    // does nothing.
    if (!backdrop_)
        engine::Log::Warningf("PanelBackdrop on {}: no backdrop \"{}\"", GetNode()->Name(), backdrop);
}

void PanelBackdrop::OnEnable() {
    ShowBackdrop(true);
}

void PanelBackdrop::OnDisable() {
    ShowBackdrop(false);
}

void PanelBackdrop::ShowBackdrop(bool shown) {
    if (engine::Node* n = backdrop_.Get()) n->SetActive(shown);
}
