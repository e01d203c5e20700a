#include "market/IncomeNumControl.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/gfx/WorldText.h"
#include "framework/ObjectPool.h"
#include "player/AnimatorParams.h"
#include "player/LabelText.h"

CL_REGISTER_COMPONENT(IncomeNumControl);

namespace {
constexpr const char* kRecycle = "RecycleDemo";
}

IncomeNumControl::IncomeNumControl() {
    BindMethod(kRecycle, [this] { RecycleDemo(); });
}

void IncomeNumControl::Load(const nlohmann::json& params) {
    (void)params;
}

void IncomeNumControl::OnStart(int nowMoney, int rate) {
    std::string text = "+" + std::to_string(nowMoney);
    if (rate > 1) text += "\u00d7" + std::to_string(rate);
    engine::Node* label = GetNode()->Find("num");
    LabelText::Set(label ? label : GetNode(), text);
    if (engine::Node* a = AnimatorParams::Find(GetNode()))
        if (auto* animator = a->GetComponent<engine::Animator>()) animator->Play("appear", 0, 0.0f);
    age_ = 0.0f;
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
    if (auto* text = label ? label->GetComponent<engine::WorldText>() : nullptr) text->color.w = alpha;
}

void IncomeNumControl::RecycleDemo() {
    ObjectPool::Instance().Recycle(GetNode(), true);
}
