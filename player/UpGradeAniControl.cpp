/*
 * Plays the payment animation with two linear tweens of equal length, one counting the label down
 * and one filling the bar. Awake must have resolved both nodes before OnStart uses them. The bar's
 * completion resets the look and returns the node to the pool.
 */
#include "player/UpGradeAniControl.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "framework/ObjectPool.h"
#include "player/LabelText.h"

CL_REGISTER_COMPONENT(UpGradeAniControl);

namespace {
constexpr float kSeconds = 1.0f;

void SetFill(const engine::Handle<engine::Node>& n, float v) {
    // A missing node or image is skipped, so the bar tween still runs to its end and recycles the
    // piece.
    if (engine::Node* node = n.Get())
        if (auto* img = node->GetComponent<engine::Image>()) img->fillAmount = v;
}
}  // namespace

void UpGradeAniControl::Load(const nlohmann::json& params) {
    percentPath_ = engine::JsonRead::String(params, "percent", percentPath_);
    numPath_ = engine::JsonRead::String(params, "numtxt", numPath_);
}

void UpGradeAniControl::Awake() {
    percent = GetNode()->Find(percentPath_);
    numtxt = GetNode()->Find(numPath_);
    if (!percent || !numtxt)
        engine::Log::Warningf("UpGradeAniControl: {} lacks \"{}\" or \"{}\"", GetNode()->Path(), percentPath_,
                              numPath_);
}

void UpGradeAniControl::OnStart(int num, int numMax) {
    // Tweens left from an earlier start would write to the same label and bar.
    tween.Kill();
    tween2.Kill();
    engine::Handle<engine::Node> label = numtxt;
    LabelText::Set(label.Get(), std::to_string(num));
    tween =
        engine::Tween::Int([num] { return num; },
                           [label](int v) { LabelText::Set(label.Get(), std::to_string(v)); }, 0, kSeconds)
            .SetEase(engine::Ease::Linear)
            .SetTarget(GetNode());
    // A level without a price (not sold by any pad) shows a full bar at once.
    const float f = numMax > 0 ? static_cast<float>(numMax - num) / static_cast<float>(numMax) : 1.0f;
    // With num 30 of numMax 120 the bar starts at 90 / 120 = 0.75.
    engine::Handle<engine::Node> bar = percent;
    SetFill(bar, f);
    engine::Handle<UpGradeAniControl> self(this);
    tween2 = engine::Tween::Float([f] { return f; }, [bar](float v) { SetFill(bar, v); }, 1.0f, kSeconds)
                 .SetEase(engine::Ease::Linear)
                 .SetTarget(GetNode())
                 .OnComplete([self] {
                     // The handle is checked because the component may be gone by the time the
                     // tween completes.
                     if (UpGradeAniControl* c = self.Get()) c->RecycleThis();
                 });
}

void UpGradeAniControl::RecycleThis() {
    // This runs from the bar tween's own completion, so just the count-down is stopped; a later
    // step of it would overwrite the "0" set below.
    tween.Kill();
    SetFill(percent, 0.0f);
    LabelText::Set(numtxt.Get(), "0");
    ObjectPool::Instance().Recycle(GetNode(), true);
}
