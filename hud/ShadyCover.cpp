/*
 * Fades a node's CanvasGroup towards opaque or clear, one step per Update, in the direction last
 * set through SetBool. Turning the flag on wakes an inactive node at alpha 0, and the Update that
 * brings a fade-out to 0 deactivates the node again.
 */
#include "hud/ShadyCover.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"

CL_REGISTER_COMPONENT(ShadyCover);

void ShadyCover::Load(const nlohmann::json& params) {
    fadeTime = engine::JsonRead::Float(params, "fadeTime", fadeTime);
}

void ShadyCover::SetBool(std::string_view name, bool value) {
    if (name != "Shady") {
        engine::Log::Warningf("ShadyCover: no bool parameter \"{}\"", name);
        return;
    }
    shady_ = value;
    // A cover still active in mid-fade keeps its alpha, so the fade turns round without a jump.
    if (value && !GetNode()->ActiveSelf()) {
        SetAlpha(0.0f);
        GetNode()->SetActive(true);
    }
}

bool ShadyCover::GetBool(std::string_view name) const {
    return name == "Shady" && shady_;
}

float ShadyCover::Alpha() const {
    const auto* group = GetNode()->GetComponent<engine::CanvasGroup>();
    return group ? group->alpha : 1.0f;
}

void ShadyCover::SetAlpha(float alpha) {
    auto* group = GetNode()->GetComponent<engine::CanvasGroup>();
    if (!group) group = GetNode()->AddComponent<engine::CanvasGroup>();
    group->alpha = alpha;
}

void ShadyCover::Update() {
    const engine::Scene* scene = GetScene();
    const float dt = scene ? scene->Time().unscaledDeltaTime : 0.0f;
    // With fadeTime 0.4 and a frame of 0.1 s the step is 0.25, so a full fade takes four updates;
    // a fadeTime of 0 or less gives step 1 and ends in one.
    const float step = fadeTime > 0.0f ? dt / fadeTime : 1.0f;
    const float target = shady_ ? 1.0f : 0.0f;
    const float alpha = Alpha();
    const float next = alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step);
    SetAlpha(next);
    if (!shady_ && next <= 0.0f) GetNode()->SetActive(false);
}
