#include "market/IncomeNumControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/InputState.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/WorldText.h"
#include "framework/ObjectPool.h"
#include "player/AnimatorParams.h"
#include "player/CameraMgr.h"
#include "player/LabelText.h"

CL_REGISTER_COMPONENT(IncomeNumControl);

namespace {
constexpr const char* kRecycle = "RecycleDemo";
/// Width of one character of the number as a share of its line height (bold digits).
constexpr float kGlyphWidth = 0.7f;
/// Gap between the number and the coin on its left, and the coin's radius, world units.
constexpr float kCoinGap = 0.12f;
constexpr float kCoinRadius = 0.32f;
/// Space kept from the screen's left and right edges, as a share of its width.
constexpr float kEdgeMargin = 0.03f;
}  // namespace

IncomeNumControl::IncomeNumControl() {
    BindMethod(kRecycle, [this] { RecycleDemo(); });
}

void IncomeNumControl::OnStart(int nowMoney, int rate) {
    std::string text = "+" + std::to_string(nowMoney);
    if (rate > 1) text += "\u00d7" + std::to_string(rate);
    engine::Node* label = GetNode()->Find("num");
    LabelText::Set(label ? label : GetNode(), text);
    if (engine::Node* a = AnimatorParams::Find(GetNode()))
        if (auto* animator = a->GetComponent<engine::Animator>()) animator->Play("appear", 0, 0.0f);
    age_ = 0.0f;
    home_ = GetNode()->Position();
    Update();
    CancelInvoke(kRecycle);
    Invoke(kRecycle, ShowSeconds);
}

void IncomeNumControl::Update() {
    if (age_ >= ShowSeconds) return;
    const engine::Scene* scene = GetScene();
    age_ += scene ? scene->Time().deltaTime : 0.0f;
    const float alpha = std::clamp((ShowSeconds - age_) / (ShowSeconds - FadeFrom), 0.0f, 1.0f);
    engine::Node* label = GetNode()->Find("num");
    auto* text = label ? label->GetComponent<engine::WorldText>() : nullptr;
    if (!text) return;
    text->color.w = alpha;
    // The coin rises with the number, just left of it however long the number is.
    const float half = HalfWidth(*text);
    if (engine::Node* coin = GetNode()->Find("coin"))
        coin->SetLocalPosition({-(half + kCoinGap + kCoinRadius), label->LocalPosition().y, 0.0f});
    KeepOnScreen(half + kCoinGap + 2.0f * kCoinRadius, half);
}

float IncomeNumControl::HalfWidth(const engine::WorldText& text) {
    return 0.5f * kGlyphWidth * text.size * static_cast<float>(text.text.size());
}

void IncomeNumControl::KeepOnScreen(float left, float right) {
    // A counter near the screen's edge would cut the number: it slides along the camera's
    // right until the number and its coin lie inside the screen.
    const engine::Scene* scene = GetScene();
    const engine::Camera* camera = scene ? CameraMgr::Instance().Lens() : nullptr;
    const auto* input = scene ? scene->GetSystem<engine::InputState>() : nullptr;
    if (!camera || !input) return;
    const glm::vec2 screen = input->screenSize;
    const glm::vec3 s = camera->WorldToScreen(home_, screen);
    if (s.z <= camera->nearClip || screen.x <= 0.0f) return;
    const float pxPerWorld = screen.y / (2.0f * s.z * std::tan(glm::radians(camera->fieldOfView) * 0.5f));
    const float toPixels = GetNode()->LossyScale().y * pxPerWorld;
    const float l = left * toPixels, r = right * toPixels;
    const float margin = screen.x * kEdgeMargin;
    float dx = 0.0f;
    if (s.x + r > screen.x - margin) dx = screen.x - margin - r - s.x;
    if (s.x - l + dx < margin) dx = margin + l - s.x;
    const glm::vec3 across = camera->GetNode()->Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    GetNode()->SetPosition(home_ + across * (dx / pxPerWorld));
}

void IncomeNumControl::RecycleDemo() {
    ObjectPool::Instance().Recycle(GetNode(), true);
}
