/*
 * Shows one child model by its index and hides the others, collecting the list on Awake or on the
 * first OnStart, whichever comes first.
 */
#include "player/ChocolateEndControl.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

CL_REGISTER_COMPONENT(ChocolateEndControl);

void ChocolateEndControl::Awake() {
    CollectModels();
}

void ChocolateEndControl::CollectModels() {
    // Cleared first, so collecting again doesn't list a child twice and shift the codes.
    condition.clear();
    for (const auto& child : GetNode()->Children()) condition.emplace_back(child.get());
}

void ChocolateEndControl::OnStart(int code) {
    // A copy taken from the pool before it woke still has to know its models.
    if (condition.empty()) CollectModels();
    bh = code;
    for (const auto& model : condition)
        if (engine::Node* n = model.Get()) n->SetActive(false);
    // With three children, code 2 shows the last; code 3 leaves all hidden, though bh still keeps
    // it.
    if (code < 0 || code >= static_cast<int>(condition.size())) {
        engine::Log::Warningf("ChocolateEndControl: {} has no model for item code {}", GetNode()->Path(),
                              code);
        return;
    }
    if (engine::Node* n = condition[static_cast<size_t>(code)].Get()) n->SetActive(true);
}
